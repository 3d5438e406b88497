#include "bot/update/signatureverifier.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace mervok::update {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kSignatureBytes = 64;

struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

Key readKey(const QString &text)
{
    const QByteArray trimmed = text.trimmed().toLatin1();
    if (trimmed.startsWith("-----BEGIN")) {
        std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(trimmed.constData(), int(trimmed.size())));
        Key key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
        if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
            return nullptr;
        return key;
    }
    const auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kKeyBytes)
        return nullptr;
    return Key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                           reinterpret_cast<const unsigned char *>(decoded.decoded.constData()),
                                           kKeyBytes));
}

QByteArray signatureBytes(const QByteArray &signature)
{
    if (signature.size() == kSignatureBytes)
        return signature;
    const auto decoded = QByteArray::fromBase64Encoding(signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == kSignatureBytes ? decoded.decoded : QByteArray();
}

} // namespace

SignatureVerifier::Result SignatureVerifier::verify(const QByteArray &data, const QByteArray &signature,
                                                    const QString &key)
{
    if (key.trimmed().isEmpty())
        return Result::NoKey;
    const Key publicKey = readKey(key);
    if (!publicKey)
        return Result::BadKey;
    const QByteArray sig = signatureBytes(signature);
    if (sig.isEmpty())
        return Result::BadSignature;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1)
        return Result::BadKey;
    // Ed25519 signs the whole message in one pass.
    const int verdict = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(sig.constData()),
                                         size_t(sig.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                                         size_t(data.size()));
    return verdict == 1 ? Result::Valid : Result::BadSignature;
}

} // namespace mervok::update
