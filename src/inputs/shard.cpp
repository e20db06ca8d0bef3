/*
 * Splits an input list into numbered shards by hashing each file's place below its base folder, so
 * runs given the same list and count divide it with each entry in exactly one shard. ParseShard
 * reads "index/count", ShardOf picks a shard and KeepShard keeps only one shard's entries.
 */
#include "inputs/shard.h"

#include "inputs/input_list.h"
#include "platform/path_words.h"

#include <charconv>

namespace zd {

namespace {

bool ReadNumber(std::string_view text, uint32_t& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // Empty text, a sign or blank, trailing characters and values past 32 bits are all refused.
    return !text.empty() && error == std::errc() && stop == end;
}

// FNV-1a, 64 bits: the same number for the same bytes on every machine and
// in every version, which std::hash does not promise.
uint64_t StableHash(std::string_view bytes) {
    // The offset basis and prime of 64-bit FNV-1a.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::optional<Shard> ParseShard(std::string_view text) {
    const size_t slash = text.find('/');
    Shard shard;
    if (slash == std::string_view::npos || !ReadNumber(text.substr(0, slash), shard.index) ||
        !ReadNumber(text.substr(slash + 1), shard.count) || shard.count == 0 ||
        shard.index >= shard.count) {
        return std::nullopt;
    }
    return shard;
}

uint32_t ShardOf(std::string_view subfolder, std::string_view fileName, uint32_t count) {
    std::string relative(subfolder);
    relative += fileName;
    // The hash covers subfolder plus name, not the full path, so the same tree under another base
    // folder shards the same way.
    return static_cast<uint32_t>(StableHash(relative) % count);
}

void KeepShard(InputList& list, const Shard& shard) {
    InputList kept;
    for (const InputEntry& entry : list.entries()) {
        if (ShardOf(entry.subfolder, FileNameOf(entry.path), shard.count) == shard.index) {
            // Kept entries are re-added in list order, so the shard keeps the list's order.
            kept.add(entry.path, entry.subfolder);
        }
    }
    list = std::move(kept);
}

} // namespace zd
