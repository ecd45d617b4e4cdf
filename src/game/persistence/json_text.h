#pragma once

#include <string>
#include <string_view>

#include "game/persistence/record_fields.h"

namespace game {

// Records as JSON text: one object, members named and ordered as the record's fields.
namespace JsonText {

// Compact (no white space at all) unless `pretty`, which indents by four spaces. Floats are
// written in their shortest exact form (1.0f as 1.0, 0.1f as 0.1).
std::string Serialize(IRecord& record, bool pretty = false);
// Fills `record` from `text`: members it finds are assigned, members the text lacks keep their
// values, members the record does not know are ignored. Returns false for an empty text.
// Throws SaveFileError, naming `source`, when the text is not JSON, not an object, holds none of
// the record's members, or holds a member of the wrong kind. When `unlike` is given it is set to
// how the text differs from what Serialize writes for the record as read (a member missing, a
// member the record does not have, anything else), or emptied when the text is exactly that.
bool Deserialize(std::string_view text, IRecord& record, const std::string& source,
                 std::string* unlike = nullptr);

}  // namespace JsonText
}  // namespace game
