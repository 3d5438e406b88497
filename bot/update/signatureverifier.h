#pragma once
// Checks a detached Ed25519 signature of a downloaded file against the public key the operator
// has set, so that no downloaded program runs unless its publisher signed it.

#include <QByteArray>
#include <QString>

namespace mervok::update {

class SignatureVerifier
{
public:
    enum class Result { Valid, NoKey, BadKey, BadSignature };

    // key: the 32 key bytes in base64, or a PEM "PUBLIC KEY" block (SubjectPublicKeyInfo).
    // signature: the 64 signature bytes, raw or in base64 text.
    static Result verify(const QByteArray &data, const QByteArray &signature, const QString &key);
};

} // namespace mervok::update
