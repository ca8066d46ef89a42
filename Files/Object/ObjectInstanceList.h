// The objects' instance lists: which instances an object and its descendants have, in
// the order they joined.
#pragma once

#include <cstdint>

class CInstance;

// A doubly linked list of instances {first, last, count}; new nodes go after the last.
// Each node knows its list, and the nodes of one instance are chained through `sibling`
// from the instance, so an instance leaves every list it is in without a search; out of
// the lists it keeps its ancestors' nodes for the next time it joins.
struct ObjectInstanceList;
struct ObjectInstanceNode {
    ObjectInstanceNode* next;
    ObjectInstanceNode* prev;
    CInstance* instance;
    ObjectInstanceList* list;
    ObjectInstanceNode* sibling;
};
struct ObjectInstanceList {
    ObjectInstanceNode* first = nullptr;
    ObjectInstanceNode* last = nullptr;
    int32_t count = 0;

    // Links `node`, owned by the caller, after the last.
    void Append(ObjectInstanceNode* node, CInstance* instance);
    void Unlink(ObjectInstanceNode* node);
    // Every instance in the list leaves all of its object's lists.
    void Clear();
};
