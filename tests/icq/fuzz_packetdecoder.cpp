// libFuzzer target: bytes from a hostile server through the FLAP splitter, the SNAC header and
// every decoder of server packets.

#include "bot/icq/flap.h"
#include "bot/icq/serverpackets.h"
#include "bot/icq/snac.h"
#include "bot/icq/tlvchain.h"

#include <cstddef>
#include <cstdint>

using namespace mervok::icq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    // Every decoder straight on the raw bytes, as if they were a SNAC body.
    ServerPackets::loginReply(input);
    ServerPackets::md5Key(input);
    ServerPackets::families(input);
    ServerPackets::rateInfo(input);
    ServerPackets::rateChange(input);
    ServerPackets::message(input);
    ServerPackets::ssiList(input);
    ServerPackets::ssiAck(input);
    ServerPackets::ssiAuthRequest(input);
    ServerPackets::ssiAuthReply(input);
    ServerPackets::ssiAddedYou(input);
    ServerPackets::metaReply(input);

    // And as a stream, split in two reads at a point the data chooses.
    FlapDecoder decoder;
    const size_t cut = size ? data[0] % (size + 1) : 0;
    decoder.append(input.first(qsizetype(cut)));
    for (int round = 0; round < 2; ++round) {
        Flap flap;
        while (decoder.next(flap) == FlapDecoder::Status::Frame) {
            if (flap.channel == flapchannel::Close || flap.channel == flapchannel::Login)
                TlvChain::parse(flap.payload);
            if (flap.channel != flapchannel::Snac)
                continue;
            const auto snac = Snac::parse(flap.payload);
            if (!snac)
                continue;
            switch (snac->key()) {
            case 0x00170003: ServerPackets::loginReply(snac->body); break;
            case 0x00170007: ServerPackets::md5Key(snac->body); break;
            case 0x00010003: ServerPackets::families(snac->body); break;
            case 0x00010007: ServerPackets::rateInfo(snac->body); break;
            case 0x0001000A: ServerPackets::rateChange(snac->body); break;
            case 0x00040007: ServerPackets::message(snac->body); break;
            case 0x00130006: ServerPackets::ssiList(snac->body); break;
            case 0x0013000E: ServerPackets::ssiAck(snac->body); break;
            case 0x00130019: ServerPackets::ssiAuthRequest(snac->body); break;
            case 0x0013001B: ServerPackets::ssiAuthReply(snac->body); break;
            case 0x0013001C: ServerPackets::ssiAddedYou(snac->body); break;
            case 0x00150003: ServerPackets::metaReply(snac->body); break;
            default: break;
            }
        }
        decoder.append(input.sliced(qsizetype(cut)));
    }
    return 0;
}
