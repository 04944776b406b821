/*
 * Holds one immutable-by-interface set of on/off choices for a detail screen. A caller takes the
 * defaults or fills in a Switches value and passes it to the constructor, which copies it; code
 * that builds the screen then reads it through the getters. The switches are independent: each
 * getter returns its own field and none combines two, so a reader that needs a parent and a child
 * part has to check both. A new switch needs a field and a getter.
 */
#pragma once

namespace vozurive {

// The switches that decide which parts of a detail screen are built (`show…`) and which containers
// draw a debug outline (`draw…Border`). Set once, when made; read-only afterwards.
class DetailVisibilityToggles
{
public:
    // Every switch, with its default.
    struct Switches
    {
        // The order of the fields matters to callers that use designated initializers, which must
        // follow the declaration order.
        bool showNameHeading = true;
        bool showHeadingInfoRow = true;
        bool showHeadingAddress = true;
        bool showHeadingContactInfo = true;
        bool showHeadingInfoBioLink = true;
        // The one part that is off by default; every other show switch starts on.
        bool showDoctorChips = false;
        bool showDoctorScheduling = true;
        bool showDoctorSpecialties = true;
        bool showDoctorEducation = true;
        bool showDoctorInsurances = true;
        bool showAgesTreated = true;
        bool showDoctorLocations = true;
        bool showLocationHours = true;
        bool showLocationServices = true;
        bool showLocationProviders = true;
        // Also enters the height calculation: when off, BodyHeightsCalculator subtracts 0 for the
        // chips, so the body gets their space.
        bool showLocationChips = true;
        // All outlines start off, so a default screen draws none of them.
        bool drawHeadingWrapperBorder = false;
        bool drawHeadingAddressBorder = false;
        bool drawHeadingContactInfoBorder = false;
        bool drawHeadingBioBorder = false;
        bool drawHeadingRemainderBorder = false;
        bool drawBodyWrapperBorder = false;
        bool drawDoctorSpecialtiesBorder = false;
        bool drawDoctorEducationBorder = false;
        bool drawDoctorLocationsBorder = false;
        bool drawLocationsHoursBorder = false;
        bool drawLocationServicesBorder = false;
        bool drawLocationProvidersBorder = false;
        bool drawBodyRemainderBorder = false;
    };

    // Every switch at its default.
    DetailVisibilityToggles() = default;
    // Takes a copy, so changing the argument later has no effect here. To hide only the location
    // chips, set showLocationChips to false on a fresh Switches and pass it; the other fields keep
    // their defaults. Being explicit, it stops a Switches from turning into toggles unnoticed.
    explicit DetailVisibilityToggles(const Switches &switches)
        : m(switches)
    { }

    // The getters return plain copies, so a reader cannot change a switch through them.
    bool showNameHeading() const { return m.showNameHeading; }
    bool showHeadingInfoRow() const { return m.showHeadingInfoRow; }
    bool showHeadingAddress() const { return m.showHeadingAddress; }
    bool showHeadingContactInfo() const { return m.showHeadingContactInfo; }
    bool showHeadingInfoBioLink() const { return m.showHeadingInfoBioLink; }
    bool showDoctorChips() const { return m.showDoctorChips; }
    bool showDoctorScheduling() const { return m.showDoctorScheduling; }
    bool showDoctorSpecialties() const { return m.showDoctorSpecialties; }
    bool showDoctorEducation() const { return m.showDoctorEducation; }
    bool showDoctorInsurances() const { return m.showDoctorInsurances; }
    bool showAgesTreated() const { return m.showAgesTreated; }
    bool showDoctorLocations() const { return m.showDoctorLocations; }
    bool showLocationHours() const { return m.showLocationHours; }
    bool showLocationServices() const { return m.showLocationServices; }
    bool showLocationProviders() const { return m.showLocationProviders; }
    bool showLocationChips() const { return m.showLocationChips; }
    // These getters only say whether an outline is wanted; they do not tell whether the container
    // is built, which the show switches decide.
    bool drawHeadingWrapperBorder() const { return m.drawHeadingWrapperBorder; }
    bool drawHeadingAddressBorder() const { return m.drawHeadingAddressBorder; }
    bool drawHeadingContactInfoBorder() const { return m.drawHeadingContactInfoBorder; }
    bool drawHeadingBioBorder() const { return m.drawHeadingBioBorder; }
    bool drawHeadingRemainderBorder() const { return m.drawHeadingRemainderBorder; }
    bool drawBodyWrapperBorder() const { return m.drawBodyWrapperBorder; }
    bool drawDoctorSpecialtiesBorder() const { return m.drawDoctorSpecialtiesBorder; }
    bool drawDoctorEducationBorder() const { return m.drawDoctorEducationBorder; }
    bool drawDoctorLocationsBorder() const { return m.drawDoctorLocationsBorder; }
    bool drawLocationsHoursBorder() const { return m.drawLocationsHoursBorder; }
    bool drawLocationServicesBorder() const { return m.drawLocationServicesBorder; }
    bool drawLocationProvidersBorder() const { return m.drawLocationProvidersBorder; }
    bool drawBodyRemainderBorder() const { return m.drawBodyRemainderBorder; }

private:
    // Private and without a setter, but not const, so a whole toggles object can still be copied
    // or assigned. DetailSectionParts keeps a reference to such an object, so it has to live as
    // long as the parts do.
    Switches m;
};

} // namespace vozurive
