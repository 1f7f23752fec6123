#pragma once

#include <cstdio>
#include <string>

// The few calls that differ between operating systems, kept in one file.

// Forces the written contents of an open file to the disk. False on failure.
bool FlushFileToDisk(std::FILE* file);

// Sets (or, for an empty value, removes) an environment variable.
void SetEnvironmentValue(const std::string& name, const std::string& value);

// The value of an environment variable, "" when unset.
std::string GetEnvironmentValue(const std::string& name);
