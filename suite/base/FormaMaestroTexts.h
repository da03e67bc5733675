#pragma once
// The user-facing texts of the base maintenance window itself, in one place.
// Thread rule: constants.

namespace forma_texts {

// Asked before a company switch or a close carries a record being inserted or edited away.
inline constexpr char16_t kSaveChanges[] = u"¿Desea guardar los cambios del registro?";

}  // namespace forma_texts
