// The larger records' copies, moves and destructors, made once here (DataFile.h).
#include "tools/datafile/DataFile.h"

namespace datafile {

// Defines the default constructor, both copy and move operations and the destructor of each listed
// record as defaulted functions outside the class. One macro expansion per record keeps the six
// definitions alike, and the macro is undefined again after the list.
#define DATAFILE_DEFINE_SPECIAL_MEMBERS(Record)                                                                               \
    Record::Record() = default;                                                                                        \
    Record::Record(const Record&) = default;                                                                           \
    Record::Record(Record&&) noexcept = default;                                                                       \
    Record& Record::operator=(const Record&) = default;                                                                \
    Record& Record::operator=(Record&&) noexcept = default;                                                            \
    Record::~Record() = default;

// A record listed here must declare all six members in its class, or its expansion does not
// compile. One that declares them but has no definition fails to link once they are used.
DATAFILE_DEFINE_SPECIAL_MEMBERS(Header)
DATAFILE_DEFINE_SPECIAL_MEMBERS(Options)
DATAFILE_DEFINE_SPECIAL_MEMBERS(Object)
DATAFILE_DEFINE_SPECIAL_MEMBERS(RoomLayer)
DATAFILE_DEFINE_SPECIAL_MEMBERS(Room)
DATAFILE_DEFINE_SPECIAL_MEMBERS(Sprite)
DATAFILE_DEFINE_SPECIAL_MEMBERS(Shader)
DATAFILE_DEFINE_SPECIAL_MEMBERS(DataFile)

#undef DATAFILE_DEFINE_SPECIAL_MEMBERS

} // namespace datafile
