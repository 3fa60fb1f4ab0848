#pragma once
// A throwaway Ed25519 key pair for tests of the update verification: its
// public key in the hexadecimal form of the reader's setting, and detached
// signatures of whole files.
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

class SigningKey {
public:
  SigningKey();
  ~SigningKey();
  SigningKey(const SigningKey&) = delete;
  SigningKey& operator=(const SigningKey&) = delete;

  // The 32 bytes of the public key, 64 hexadecimal digits.
  std::string PublicHex() const;
  // The 64-byte signature of `bytes`.
  std::string Sign(const std::string& bytes) const;

private:
  EVP_PKEY* key_ = nullptr;
};
