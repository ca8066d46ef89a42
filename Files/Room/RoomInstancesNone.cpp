// The room's instance work while instances cannot yet be made: a room holds none, so
// clearing and copying its lists has nothing to do and building makes nothing.
#include "Files/Room/Room.h"

void CRoom::DeleteAllInstances(bool) {}
void CRoom::BuildInstances() {}
void CRoom::CopyInstances(const CRoom*) {}
void CRoom::CleanUpLiveInstances() {}
void CRoom::RebuildCollisionTree() {}
