/*
 * Init compares versions before the key step and hands that result back, while Visit declares the
 * version field.
 */
#include "game/foundation/base_profile_data.h"

#include "engine/content/field_visitor.h"

namespace kelvane {

bool BaseProfileData::Init() {
    const bool outdated = CheckVersions();
    RandomizeCryptoKeys();
    return outdated;
}

void BaseProfileData::Visit(engine::FieldVisitor& v) {
    v.Field("m_version", m_version);
}

}  // namespace kelvane
