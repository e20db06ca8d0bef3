#pragma once

// One part of a batch split over several runs or machines. A file's part
// follows from its own path below the input alone, so adding or removing
// other files never moves it to another part.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zd {

class InputList;

struct Shard {
    uint32_t index = 0; // K, from 0
    uint32_t count = 1; // N
};

// "K/N" with 0 <= K < N; nothing for any other text.
std::optional<Shard> ParseShard(std::string_view text);

// The part a file belongs to, from its subfolder and file name.
uint32_t ShardOf(std::string_view subfolder, std::string_view fileName, uint32_t count);

// Drops from `list` every file outside `shard`, keeping the others in order.
void KeepShard(InputList& list, const Shard& shard);

} // namespace zd
