// Instances: the part of the record that variable access and with-iteration use, and
// the hook through which the rooms and objects code exposes its lists.
#include "Files/Object/Instance.h"

namespace {
void NoInstances(InstanceVisitor, void*) {}
void NoObjectInstances(int32_t, InstanceVisitor, void*) {}
CInstance* NoInstance(int32_t) { return nullptr; }
bool NoObject(int32_t) { return false; }
const char* NoName(int32_t) { return nullptr; }
bool NotA(int32_t, int32_t) { return false; }

const InstanceWorld kEmptyWorld = {NoInstances, NoObjectInstances, NoInstances, NoInstance, NoObject, NoName, NotA};
InstanceWorld g_world = kEmptyWorld;
} // namespace

void Instance_SetWorld(const InstanceWorld* world) { g_world = world ? *world : kEmptyWorld; }
const InstanceWorld& Instance_World() { return g_world; }

CInstance::CInstance(uint32_t slotCount, int32_t id, int32_t objectIndex)
    : ZBObjectBase(slotCount, VALUE_UNSET), m_id(id), m_objectIndex(objectIndex)
{
    m_kind = OBJECT_KIND_INSTANCE;
    m_withLink.next = &m_withLink;
    m_withLink.prev = &m_withLink;
    m_withLink.owner = nullptr;
    m_withLink.instance = this;
    ObjectTable_Add(this);
}

CInstance::~CInstance()
{
    if (m_withLink.owner) {
        m_withLink.prev->next = m_withLink.next;
        m_withLink.next->prev = m_withLink.prev;
    }
    ObjectTable_Remove(m_tableIndex);
}
