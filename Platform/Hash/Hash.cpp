// Hash functions of the engine hash maps.
#include "Platform/Hash/Hash.h"

#include <cstring>

uint32_t Hash_StringMurmur3(const char* text) { return Hash_Murmur3Text(text, text ? std::strlen(text) : 0); }
