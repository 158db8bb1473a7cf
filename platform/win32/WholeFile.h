#pragma once
// Reading a whole file into memory: the configuration file, and the setup
// program that the packer embeds.
#include <windows.h>

#include <string>

// Reads every byte of the file at path into data. On failure returns false
// with the system's error code in error (ERROR_FILE_TOO_LARGE above 2 GB,
// which no file of ours may reach).
bool ReadWholeFile(const std::string& path, std::string& data, DWORD& error);
// The same for a path in UTF-16, which any name can have.
bool ReadWholeFile(const wchar_t* path, std::string& data, DWORD& error);
