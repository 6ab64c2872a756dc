#pragma once
// BaseProfileData: base of the stored profile records, with the record's version.
namespace engine {
class FieldVisitor;
}

namespace kelvane {

class BaseProfileData {
public:
    BaseProfileData() = default;
    virtual ~BaseProfileData() = default;

    /// Runs after a load: CheckVersions, then RandomizeCryptoKeys. Returns the result of
    /// CheckVersions; true means the record has to be saved again.
    virtual bool Init();
    /// Runs on a record about to be replaced by a loaded one. Does nothing.
    virtual void DeInit() {}

    /// The version the record was stored with.
    int CurVersion() const { return m_version; }

    /// Declares the stored fields, base fields first; derived records call this first.
    virtual void Visit(engine::FieldVisitor& v);

protected:
    /// Does nothing: the record is stored as plain JSON.
    virtual void RandomizeCryptoKeys() {}
    /// True when the stored version is older than Version(). It does not raise m_version,
    /// so such a record is saved again at every load.
    virtual bool CheckVersions() { return m_version < Version(); }
    /// The current version of the record type.
    virtual int Version() const { return 1; }

    int m_version = 1;
};

}  // namespace kelvane
