#pragma once
// The update verification: a downloaded item, or a program that a page asks
// to start, is an authentic release only when its detached Ed25519
// signature (64 bytes, kept beside it as its name + ".sig", fetched from
// its path + ".sig" on the same server) checks against the release key.
// The key is the setting "update.public_key": the 32 bytes of the public
// key in hexadecimal. Without a valid key, or without the signature module
// that checks it, nothing passes.
#include <filesystem>
#include <string_view>

// The signature's size.
inline constexpr std::size_t kSignatureSize = 64;

// What the check of a file against the signature kept beside it found.
enum class UpdateSignature { Good, Missing, Wrong };

// Whether `signature` is the release key's signature of the whole file.
bool VerifyUpdateFile(const std::filesystem::path& file, std::string_view signature);
// The check of the file against the signature kept beside it; a signature
// that cannot be read counts as missing.
UpdateSignature CheckUpdateSignature(const std::filesystem::path& file);
