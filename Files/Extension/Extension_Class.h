// The records of the data file's extension packages: a package lists library files, a
// file the functions scripts may call in it by name, with their signatures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t EXTENSION_MAX_ARGUMENT_TYPES = 16;
enum : int32_t { EXTENSION_TYPE_STRING = 1, EXTENSION_TYPE_REAL = 2 };
constexpr int32_t EXTENSION_CALL_CDECL = 12; // any other call kind is stdcall

class CExtensionFunction {
public:
    CExtensionFunction()
    {
        for (int32_t& type : argumentTypes) type = EXTENSION_TYPE_REAL;
    }
    virtual ~CExtensionFunction() = default;

    std::string name;
    std::string externalName; // the name the library exports
    int32_t callKind = 0;
    int32_t id = 0;
    int32_t argumentCount = -1; // as the file gives it; only the first 16 types are kept
    int32_t argumentTypes[EXTENSION_MAX_ARGUMENT_TYPES];
    int32_t returnType = EXTENSION_TYPE_REAL;
};

class CExtensionFile {
public:
    virtual ~CExtensionFile() = default;

    std::string fileName;
    uint32_t kind = 0; // read and kept; nothing consults it
    std::string initName;
    std::string finalName;
    std::vector<std::unique_ptr<CExtensionFunction>> functions;
};

class CExtensionPackage {
public:
    virtual ~CExtensionPackage() = default;

    std::string second; // the package's second and third texts, which nothing reads
    std::string name;
    std::string third;
    std::vector<std::unique_ptr<CExtensionFile>> files;

    // The function of exactly that name in any of the package's files, or null.
    CExtensionFunction* find(const char* functionName) const;
};
