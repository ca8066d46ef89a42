// Reading one SHDR entry, for the shader table.
#pragma once

#include "Files/Graphics/Shader.h"
#include "Files/Graphics_API/WinMetro/ShaderM.h"

// What an entry gives beyond its CShader record, while the chunk is read.
struct ShaderEntry {
    bool hasVertex = false, hasPixel = false;
    ShaderReflection vertex, pixel; // with both records
    std::string lonelyText;          // with one record: its text
    const char* vertexText = nullptr; // the GLSL ES pair, inside the file
    const char* pixelText = nullptr;
};

// The entry at a file offset; false (said on the debug console) when it is damaged.
bool ShaderEntry_Read(uint32_t index, uint32_t at, CShader* shader, ShaderEntry* entry);
