/*
 * Wraps an OpenSSL Ed25519 key that the constructor makes and the destructor frees. It gives the
 * raw public key as hex and one-shot signatures.
 */
#include "support/signing_key.h"

#include <openssl/evp.h>

#include <cstdio>

SigningKey::SigningKey() {
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
  EVP_PKEY_keygen_init(context);
  EVP_PKEY_keygen(context, &key_);
  EVP_PKEY_CTX_free(context);
}

SigningKey::~SigningKey() { EVP_PKEY_free(key_); }

std::string SigningKey::PublicHex() const {
  unsigned char raw[32];
  std::size_t size = sizeof raw;
  EVP_PKEY_get_raw_public_key(key_, raw, &size);
  std::string hex;
  char digits[3];
  for (unsigned char b : raw) {
    // Each byte gives two uppercase digits plus the terminating null, hence the 3-char buffer; 32
    // bytes give 64 digits.
    std::snprintf(digits, sizeof digits, "%02X", b);
    hex += digits;
  }
  return hex;
}

std::string SigningKey::Sign(const std::string& bytes) const {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Ed25519 takes no separate digest, so the digest type is null and the message is signed in one
  // EVP_DigestSign call.
  EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
  std::string signature(64, '\0');
  std::size_t size = signature.size();
  EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                 reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  EVP_MD_CTX_free(context);
  return signature;
}
