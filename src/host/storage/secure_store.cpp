/*
 * Seals short secrets with AES-256-GCM into a prefixed base64 text and opens them again. `Seal`
 * and `Open` both take the state's lock and get the key through `LoadSecureKey`, which reads the
 * configured file or uses a key held in memory. `Seal` may create a missing key, `Open` never
 * does. The sealed bytes are the nonce, the encrypted secret and the tag, in that order, and both
 * methods must agree on this layout.
 */
#include "host/storage/secure_store.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "host/core/log.h"

namespace host {
namespace {

constexpr size_t kSecureKeySize = 32;
constexpr size_t kSecureNonceSize = 12;
constexpr size_t kSecureTagSize = 16;
// Marks the format of a sealed text; `Open` refuses a text without it before decoding anything.
constexpr std::string_view kSealedPrefix = "v1:";

using SecureKey = std::array<uint8_t, kSecureKeySize>;

// The settings shared by all calls. `processKey` is used while `keyPath` is empty, and it stays in
// place when a path is configured later.
struct SecureStoreStateData {
  std::mutex lock;
  std::string keyPath;
  std::optional<SecureKey> processKey;
};
SecureStoreStateData& SecureStoreState() {
  static SecureStoreStateData state;
  return state;
}

// Gives a key only when the file holds exactly 32 bytes. A file that cannot be opened gives
// nothing silently, while one of the wrong length is also logged.
std::optional<SecureKey> ReadSecureKeyFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  SecureKey key{};
  size_t got = 0;
  // `read` may return fewer bytes than asked for, so it repeats until the key is full, the file
  // ends or an error occurs.
  while (got < kSecureKeySize) {
    const ssize_t n = ::read(fd, key.data() + got, kSecureKeySize - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  uint8_t extra = 0;
  // Tries for a 33rd byte, so that a longer file is refused instead of being cut to its first 32
  // bytes.
  const bool longer = got == kSecureKeySize && ::read(fd, &extra, 1) > 0;
  ::close(fd);
  if (got != kSecureKeySize || longer) {
    EngineLog::Warning("[SecureStore] The key file " + path + " is not a key; nothing it sealed opens.");
    return std::nullopt;
  }
  return key;
}

// Makes the key file only when none exists: an existing file, even a damaged one, is never replaced.
std::optional<SecureKey> CreateSecureKeyFile(const std::string& path) {
  SecureKey key{};
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
  // `O_EXCL` makes the open fail when the name already exists, even if another process created it
  // a moment ago.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  size_t put = 0;
  while (put < kSecureKeySize) {
    const ssize_t n = ::write(fd, key.data() + put, kSecureKeySize - put);
    if (n <= 0) break;
    put += static_cast<size_t>(n);
  }
  const bool ok = put == kSecureKeySize && ::fsync(fd) == 0;
  ::close(fd);
  // A half-written file must not stay: it would be refused as a key and, because existing files
  // are not replaced, would block every later `Seal`.
  if (!ok) {
    ::unlink(path.c_str());
    return std::nullopt;
  }
  return key;
}

// Expects the caller to hold the state's lock. The key file is read again on each call, so a new
// path or a changed file takes effect at once.
std::optional<SecureKey> LoadSecureKey(bool create) {
  SecureStoreStateData& s = SecureStoreState();
  if (s.keyPath.empty()) {
    // The process key is made on the first `Seal` and reused, so texts sealed earlier in this
    // process still open.
    if (!s.processKey && create) {
      SecureKey key{};
      if (RAND_bytes(key.data(), static_cast<int>(key.size())) == 1) s.processKey = key;
    }
    return s.processKey;
  }
  if (auto key = ReadSecureKeyFile(s.keyPath)) return key;
  if (!create) return std::nullopt;
  struct stat info {};
  if (::stat(s.keyPath.c_str(), &info) == 0) return std::nullopt;  // there, but not a key
  return CreateSecureKeyFile(s.keyPath);
}

std::string SecureEncode(const std::vector<uint8_t>& bytes) {
  // Base64 turns each started group of 3 bytes into 4 characters: 32 bytes need 4 * 11 = 44.
  // `EVP_EncodeBlock` also writes a closing zero, which falls on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::vector<uint8_t>> SecureDecode(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out(3 * (text.size() / 4));
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  size_t size = static_cast<size_t>(n);
  // `EVP_DecodeBlock` counts padding as zero bytes. A text of 44 characters gives 33, and one
  // closing '=' brings that back to 32; two would make it 31.
  if (text.back() == '=') --size;
  if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

using SecureCipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

// Texts sealed under the former key open again only when that key is back in use.
void SecureStore::Configure(std::string keyPath) {
  std::lock_guard guard(SecureStoreState().lock);
  SecureStoreState().keyPath = std::move(keyPath);
}

const std::string& SecureStore::KeyPath() { return SecureStoreState().keyPath; }

std::optional<std::string> SecureStore::Seal(std::string_view secret) {
  std::lock_guard guard(SecureStoreState().lock);
  const std::optional<SecureKey> key = LoadSecureKey(true);
  if (!key) {
    EngineLog::Error("[SecureStore] No key could be made or read at '" + SecureStoreState().keyPath + "'; nothing is sealed.");
    return std::nullopt;
  }
  // GCM output is as long as its input, so a 4-byte secret takes 12 + 4 + 16 = 32 bytes before
  // encoding.
  std::vector<uint8_t> out(kSecureNonceSize + secret.size() + kSecureTagSize);
  // Each seal draws a new nonce, since GCM loses its protection when one repeats under the same
  // key. Sealing the same secret twice therefore gives different texts.
  if (RAND_bytes(out.data(), static_cast<int>(kSecureNonceSize)) != 1) return std::nullopt;
  SecureCipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int length = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), out.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data() + kSecureNonceSize, &length, reinterpret_cast<const uint8_t*>(secret.data()),
                        static_cast<int>(secret.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + kSecureNonceSize + length, &length) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kSecureTagSize),
                          out.data() + kSecureNonceSize + secret.size()) != 1) {
    return std::nullopt;
  }
  return std::string(kSealedPrefix) + SecureEncode(out);
}

std::optional<std::string> SecureStore::Open(std::string_view sealed) {
  std::lock_guard guard(SecureStoreState().lock);
  if (sealed.substr(0, kSealedPrefix.size()) != kSealedPrefix) return std::nullopt;
  const auto bytes = SecureDecode(sealed.substr(kSealedPrefix.size()));
  // The smallest valid input is 12 + 16 = 28 bytes, the form of a sealed empty secret. The check
  // also keeps the subtraction for `size` below from wrapping.
  if (!bytes || bytes->size() < kSecureNonceSize + kSecureTagSize) return std::nullopt;
  const std::optional<SecureKey> key = LoadSecureKey(false);
  if (!key) return std::nullopt;
  const size_t size = bytes->size() - kSecureNonceSize - kSecureTagSize;
  // The spare byte keeps `data()` a real pointer for an empty secret; OpenSSL treats a null output
  // as a request to process additional data.
  std::vector<uint8_t> plain(size + 1);
  std::vector<uint8_t> tag(bytes->end() - kSecureTagSize, bytes->end());
  SecureCipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int length = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), bytes->data()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), plain.data(), &length, bytes->data() + kSecureNonceSize, static_cast<int>(size)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kSecureTagSize), tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), plain.data() + length, &length) != 1) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(plain.data()), size);
}

// A text sealed under the process key no longer opens after this, because the next `Seal` makes a
// new key.
void SecureStore::ResetForTesting() {
  std::lock_guard guard(SecureStoreState().lock);
  SecureStoreState().keyPath.clear();
  SecureStoreState().processKey.reset();
}

}  // namespace host
