// The signature module: Ed25519 through libcrypto.
#include "platform/signaturemodule.h"

#include <openssl/evp.h>

#include <memory>

namespace {

// Reads the text's chars as the unsigned bytes libcrypto takes, without copying them.
const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

class LibCrypto : public SignatureModule {
public:
  // A failure to build the key or the context, or to set up verification, gives false, the same
  // answer as a bad signature.
  bool VerifyEd25519(std::string_view key, std::string_view message, std::string_view signature) const override {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytesOf(key), key.size()), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!publicKey || !context) return false;
    // Ed25519 takes no separate digest, so the digest type is null and the whole message is
    // checked in the single EVP_DigestVerify call.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1) return false;
    return EVP_DigestVerify(context.get(), bytesOf(signature), signature.size(), bytesOf(message), message.size()) == 1;
  }
};

}  // namespace

// The exported entry point; a caller asking for any other interface version gets null, and every
// matching caller shares one static module.
extern "C" __attribute__((visibility("default"))) const void* goreader_signature_module(int version) {
  static const LibCrypto module;
  return version == SignatureModule::Version ? &module : nullptr;
}
