/*
 * Checks a file against a detached signature. The release key is parsed from a hexadecimal
 * setting, and the file and the signature are each read whole. The Ed25519 check itself is left to
 * the signature module plugin. CheckUpdateSignature finds the signature by appending the suffix to
 * the file's path; it gives Missing for an unreadable signature and Wrong for any other failure.
 */
#include "shell/update/updateverifier.h"

#include <optional>
#include <string>
#include <vector>

#include "base/installnames.h"
#include "base/settings.h"
#include "base/streams.h"
#include "platform/pluginmodule.h"
#include "platform/signaturemodule.h"

namespace {

constexpr std::size_t kPublicKeySize = 32;

std::optional<std::vector<unsigned char>> ReleaseKey() {
  // Two digits make a byte, high digit first, in either case; e.g. "0aF3" gives 0x0A then 0xF3.
  // Any length other than 64 digits, or any other character, gives no key, and then every check
  // fails.
  const std::string hex = settings::Get("update.public_key", "");
  if (hex.size() != kPublicKeySize * 2) return std::nullopt;
  std::vector<unsigned char> key;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    for (char c : hex.substr(i, 2)) {
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
      else return std::nullopt;
    }
    key.push_back(static_cast<unsigned char>(value));
  }
  return key;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
  try {
    TFileStream in(file, FileMode::OpenRead);
    // The string is sized to the file and filled in one read; a file that cannot be opened or read
    // gives nullopt instead of an exception.
    std::string bytes(static_cast<std::size_t>(in.Size()), '\0');
    in.ReadBuffer(bytes.data(), in.Size());
    return bytes;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

bool VerifyUpdateFile(const std::filesystem::path& file, std::string_view signature) {
  const auto key = ReleaseKey();
  // The key and the signature's size are checked before the file is read, so a bad key or a
  // wrong-sized signature costs no read.
  if (!key || signature.size() != kSignatureSize) return false;
  const auto bytes = ReadWhole(file);
  if (!bytes) return false;
  const SignatureModule* signatures = PluginInterface<SignatureModule>();
  if (!signatures) return false;
  return signatures->VerifyEd25519(std::string_view(reinterpret_cast<const char*>(key->data()), key->size()), *bytes,
                                   signature);
}

UpdateSignature CheckUpdateSignature(const std::filesystem::path& file) {
  // The suffix is appended to the whole file name, extension included.
  std::filesystem::path beside = file;
  beside += std::string(installnames::SignatureSuffix);
  const auto signature = ReadWhole(beside);
  if (!signature) return UpdateSignature::Missing;
  return VerifyUpdateFile(file, *signature) ? UpdateSignature::Good : UpdateSignature::Wrong;
}
