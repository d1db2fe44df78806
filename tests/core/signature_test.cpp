/*
 * Checks Ed25519 signatures against a payload, signatures and a public key read from fixture
 * files. The valid cases vary only the notation of the key or signature; the others change one
 * input each and must give false rather than an error. A second key pair, made afresh on each run,
 * shows that a correct signature is tied to its own key.
 */
#include "core/signature.h"

#include <QFile>

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// A file that cannot be read gives an empty array, which the assertions at the start of the test
// turn into a failure.
QByteArray fixture(const char* name) {
    QFile file(qEnvironmentVariable("RODAVO_SOURCE_DIR") +
               QStringLiteral("/tests/fixtures/online/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fresh key pair of another signer: its PEM public key and a signature.
struct OtherSigner {
    QString publicPem;
    QByteArray sign(const QByteArray& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
        // No digest is named because Ed25519 does its own hashing; OpenSSL signs such data in one
        // call, without separate update steps.
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key);
        // An Ed25519 signature is always 64 bytes long, so the buffer can be sized in advance.
        QByteArray sig(64, '\0');
        size_t length = 64;
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<size_t>(data.size()));
        return sig;
    }
    OtherSigner() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key);
        EVP_PKEY_CTX_free(ctx);
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        // The pointer refers to memory owned by the BIO, so the text must be copied before the BIO
        // is freed.
        publicPem = QString::fromLatin1(data, n);
        BIO_free(bio);
    }
    ~OtherSigner() { EVP_PKEY_free(key); }
    EVP_PKEY* key = nullptr;
};

} // namespace

TEST(VerifyEd25519, OnlyTheSignerOfTheseVeryBytesPasses) {
    const QByteArray payload = fixture("updates-installer.bin");
    const QByteArray good = fixture("updates-installer.bin.sig");
    const QByteArray bad = fixture("updates-installer-bad.bin.sig");
    const QString pem = QString::fromLatin1(fixture("updates-signing-public.pem"));
    ASSERT_FALSE(payload.isEmpty());
    ASSERT_EQ(good.size(), 64);

    // The same key written three ways: PEM, base64 DER, base64 raw bytes.
    const QString der = pem.section(QLatin1Char('\n'), 1, 1);
    // The DER form is 44 bytes: a 12-byte header and then the 32 bytes of the key, so the last 32
    // are the raw key. In base64 that makes 60 characters, which fit on the single PEM line taken
    // above.
    const QString raw =
        QString::fromLatin1(QByteArray::fromBase64(der.toLatin1()).right(32).toBase64());
    QByteArray changed = payload;
    // Flips the lowest bit of one byte in a copy; the length stays the same, so only the content
    // can give the change away. The payload must be longer than 100 bytes.
    changed[100] = static_cast<char>(changed[100] ^ 0x01);
    const OtherSigner other;

    const struct {
        const char* name;
        QByteArray data, signature;
        QString key;
        bool expected;
    } cases[] = {
        {"valid, PEM key", payload, good, pem, true},
        {"valid, DER key in base64", payload, good, der, true},
        {"valid, raw key in base64", payload, good, raw, true},
        {"valid, signature in base64", payload, good.toBase64(), pem, true},
        {"one bit of the signature changed", payload, bad, pem, false},
        {"one bit of the payload changed", changed, good, pem, false},
        {"truncated payload", payload.left(payload.size() - 1), good, pem, false},
        {"another signer's key", payload, good, other.publicPem, false},
        {"no key", payload, good, QString(), false},
        {"key is garbage", payload, good, QStringLiteral("not a key"), false},
        {"empty signature", payload, QByteArray(), pem, false},
        {"short signature", payload, good.left(63), pem, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verifyEd25519(c.data, c.signature, c.key), c.expected);
    }
    // The other signer's own signature passes under its own key only.
    EXPECT_TRUE(verifyEd25519(payload, other.sign(payload), other.publicPem));
    // The same signature that has just passed must fail under the fixture's key.
    EXPECT_FALSE(verifyEd25519(payload, other.sign(payload), pem));
}
