#pragma once
// The update verification: a downloaded item, or a program that a page asks
// to start, is an authentic release only when its detached Ed25519
// signature (64 bytes, kept beside it as its name + ".sig", fetched from
// its path + ".sig" on the same server) checks against the release key.
// The key is the setting "update.public_key": the 32 bytes of the public
// key in hexadecimal. Without a valid key nothing passes.
#include <filesystem>
#include <string_view>

// The signature's size and the file name ending it is kept under.
inline constexpr std::size_t kSignatureSize = 64;
inline constexpr std::string_view kSignatureSuffix = ".sig";

// Whether `signature` is the release key's signature of the whole file.
bool VerifyUpdateFile(const std::filesystem::path& file, std::string_view signature);
// The same for the signature kept beside the file.
bool VerifyUpdateFile(const std::filesystem::path& file);
