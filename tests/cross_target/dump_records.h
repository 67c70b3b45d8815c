// The dump file: for each case in order, its index and its length as
// little-endian 32-bit words, then its bytes.
#pragma once
#include <cstdint>
#include <vector>

using DumpRecords = std::vector<std::vector<std::uint8_t>>;

// Appends the record of case index to a dump being built.
void AppendRecord(std::vector<std::uint8_t>& dump, std::uint32_t index, const std::vector<std::uint8_t>& record);

// Splits a dump into its records; false when it is malformed or its
// indices are not 0, 1, 2, ...
bool SplitRecords(const std::vector<std::uint8_t>& dump, DumpRecords& records);

bool ReadDumpFile(const char* path, std::vector<std::uint8_t>& bytes);
bool WriteDumpFile(const char* path, const std::vector<std::uint8_t>& bytes);
