// Shared between the instance sources only.
#pragma once

bool Instance_IsVersion2();
