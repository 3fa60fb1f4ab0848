#pragma once
// The interface of the signature module, which checks Ed25519 signatures
// with libcrypto (modules/crypto).
#include <string_view>

#include "base/installnames.h"

class SignatureModule {
public:
  static constexpr std::string_view File = installnames::SignatureModule;
  static constexpr const char* Entry = "goreader_signature_module";
  static constexpr int Version = 1;

  virtual ~SignatureModule() = default;
  // Whether `signature` (64 bytes) is the signature of `message` by the
  // Ed25519 public key `key` (32 bytes).
  virtual bool VerifyEd25519(std::string_view key, std::string_view message, std::string_view signature) const = 0;
};
