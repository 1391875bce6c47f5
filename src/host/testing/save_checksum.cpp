/*
 * Expands the requested entries into one sorted list of relative file paths, then streams those
 * files through a single SHA-256 context and writes the digest as hex. The list has to be complete
 * before hashing starts, because the digest depends on the order of the files. A folder that
 * cannot be listed or a file that cannot be read ends the work with a message instead of a hash
 * over the rest.
 */
#include "host/testing/save_checksum.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "host/text/hex.h"

namespace host {

std::optional<SaveChecksum> ChecksumSaveFiles(const std::string& folder, const std::vector<std::string>& entries,
                                              std::string& error) {
  namespace fs = std::filesystem;
  error.clear();
  SaveChecksum out;
  const fs::path base(folder);
  for (const std::string& entry : entries) {
    std::error_code ec;
    const fs::path path = base / entry;
    // With an error code passed in, a missing path answers false instead of throwing, so an absent
    // entry falls through both branches.
    if (fs::is_regular_file(path, ec)) {
      out.files.push_back(fs::path(entry).generic_string());
    } else if (fs::is_directory(path, ec)) {
      for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) out.files.push_back(fs::relative(it->path(), base, ec).generic_string());
      }
      if (ec) {
        error = "cannot list " + path.string() + ": " + ec.message();
        return std::nullopt;
      }
    }
  }
  // Directory iteration has no fixed order, so without the sort two equal folders could hash
  // differently.
  std::sort(out.files.begin(), out.files.end());
  // std::unique removes only neighbouring duplicates and so relies on the sort. The entries "a"
  // and "a/b.txt" both yield "a/b.txt", which is then hashed once.
  out.files.erase(std::unique(out.files.begin(), out.files.end()), out.files.end());

  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    error = "SHA-256 is not available";
    return std::nullopt;
  }
  std::vector<char> buffer(1 << 16);
  for (const std::string& file : out.files) {
    std::ifstream in(base / file, std::ios::binary);
    std::error_code ec;
    const uintmax_t size = fs::file_size(base / file, ec);
    if (!in || ec) {
      error = "cannot read " + (base / file).string();
      return std::nullopt;
    }
    unsigned char header[8];
    // Byte i takes bits 8i to 8i+7, so a size of 258 gives 2, 1 and six zeros whatever the
    // machine's byte order.
    for (int i = 0; i < 8; ++i) header[i] = static_cast<unsigned char>(static_cast<uint64_t>(size) >> (8 * i));
    // The extra byte is the NUL that ends c_str(); it separates the path from the size.
    EVP_DigestUpdate(context.get(), file.c_str(), file.size() + 1);
    EVP_DigestUpdate(context.get(), header, sizeof header);
    uintmax_t read = 0;
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      const std::streamsize got = in.gcount();
      if (got > 0) EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got));
      read += static_cast<uintmax_t>(std::max<std::streamsize>(got, 0));
    }
    // Reaching the end also sets the fail bit, so only bad() tells a real read error. Comparing
    // the count with the size already hashed catches a file that grew or shrank meanwhile.
    if (in.bad() || read != size) {
      error = "cannot read " + (base / file).string();
      return std::nullopt;
    }
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
    error = "SHA-256 failed";
    return std::nullopt;
  }
  for (unsigned int i = 0; i < length; ++i) AppendHexByte(out.sha256, digest[i], HexLetters::Lower);
  return out;
}

}  // namespace host
