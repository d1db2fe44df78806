/*
 * Checks a detached Ed25519 signature through OpenSSL's EVP layer. The key text becomes a key
 * object, the signature is brought to its 64-byte form, and one call verifies it over the whole
 * data. The OpenSSL objects are held by unique_ptrs with matching deleters, so the early returns
 * release them.
 */
#include "core/signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct MdFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

Key readKey(const QString& text) {
    const QByteArray trimmed = text.trimmed().toLatin1();
    if (trimmed.isEmpty())
        return {};
    if (trimmed.startsWith("-----BEGIN")) {
        // The memory BIO reads straight from `trimmed` without copying, so that array has to
        // outlive it.
        std::unique_ptr<BIO, BioFree> bio(
            BIO_new_mem_buf(trimmed.constData(), static_cast<int>(trimmed.size())));
        return Key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    }
    const QByteArray bytes = QByteArray::fromBase64(
        trimmed, QByteArray::AbortOnBase64DecodingErrors | QByteArray::Base64Encoding);
    // The decoded length picks the form: 32 bytes are the raw key, anything else is tried as DER.
    if (bytes.size() == 32)
        return Key(EVP_PKEY_new_raw_public_key(
            EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(bytes.constData()),
            32));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    return Key(bytes.isEmpty() ? nullptr
                               : d2i_PUBKEY(nullptr, &p, static_cast<long>(bytes.size())));
}

} // namespace

bool verifyEd25519(const QByteArray& data, const QByteArray& signature, const QString& publicKey) {
    const Key key = readKey(publicKey);
    // PEM and DER can hold other key types, so the type is checked here.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    QByteArray sig = signature;
    // Base64 of 64 bytes has 88 characters, so it is not mistaken for the raw form.
    if (sig.size() != 64)
        sig = QByteArray::fromBase64(signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors |
                                                              QByteArray::Base64Encoding);
    if (sig.size() != 64)
        return false;
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Failure may be 0 or negative, so only 1 counts as valid.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.constData()),
                            static_cast<size_t>(sig.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<size_t>(data.size())) == 1;
}
