// Builtins over resources loaded from a writer-made file, drawn on the recording device:
// graphics started at 640 x 480 with a new frame, exits and dialogs taken by the test,
// and every table a loaded file fills torn down after it.
#pragma once

#include "Files/Background/Background.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Object/Object.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Support/DataStructures.h"
#include "Host/Dialog/Dialog.h"
#include "support/BuiltinFixture.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

class ResourceRenderFixture : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Runner_SetExitHook([](int32_t) {});
        Host::Dialog_UseScripted({});
        ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
        VertexBuilder_StartFrame();
        Recording_Clear();
    }
    void TearDown() override
    {
        Runner_SetExitHook(nullptr);
        HTTP_FreeRequests();
        DS_FreeAll();
        Sprite_Init();
        Background_Shutdown();
        Code_FreeEntries();
        Room_FreeAll();
        Object_FreeTable();
        VertexFormat_FreeAll();
        Texture_FreeAll();
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        Recording_Clear();
        g_Version2 = false;
        BuiltinFixture::TearDown();
    }
};
