/*
 * Ties each bitmap id to the embedded bytes of its image and hands the pairs to the platform's
 * resource table in one loop. The byte spans are defined elsewhere and only declared here, so a
 * new bitmap needs its id, its declaration and its row in the table.
 */
#include "res/bitmaps/BitmapResources.h"

#include "platform/sys/Resources.h"

#include <cstdint>
#include <span>
#include <utility>

// Constants at namespace scope are private to their source file unless declared extern, so the
// definitions need external linkage too. A name that differs from its definition fails at link
// time.
extern const std::span<const uint8_t> kSliderTrackBitmap;
extern const std::span<const uint8_t> kSliderThumbDraggedBitmap;
extern const std::span<const uint8_t> kSliderThumbBitmap;
extern const std::span<const uint8_t> kSecureShownBitmap;
extern const std::span<const uint8_t> kSecureHiddenBitmap;
extern const std::span<const uint8_t> kSoundOnBitmap;
extern const std::span<const uint8_t> kSoundOffBitmap;
extern const std::span<const uint8_t> kPeersHiddenBitmap;
extern const std::span<const uint8_t> kPeersShownBitmap;
extern const std::span<const uint8_t> kAboutBitmap;
extern const std::span<const uint8_t> kActivityWarningBitmap;
extern const std::span<const uint8_t> kActivityAntennaBitmap;
extern const std::span<const uint8_t> kStar18Bitmap;
extern const std::span<const uint8_t> kStar10Bitmap;
extern const std::span<const uint8_t> kStar14Bitmap;
extern const std::span<const uint8_t> kGpsOffBitmap;
extern const std::span<const uint8_t> kGpsOnBitmap;

void RegisterBitmapResources()
{
    // The ids have gaps, for instance from 156 to 158, so each is written out beside its bitmap
    // instead of being counted up. The rows hold pointers, and the spans are read only in the loop
    // below.
    const std::pair<int, const std::span<const uint8_t>*> bitmaps[] = {
        {IDB_SLIDER_TRACK, &kSliderTrackBitmap},
        {IDB_SLIDER_THUMB_DRAGGED, &kSliderThumbDraggedBitmap},
        {IDB_SLIDER_THUMB, &kSliderThumbBitmap},
        {IDB_SECURE_SHOWN, &kSecureShownBitmap},
        {IDB_SECURE_HIDDEN, &kSecureHiddenBitmap},
        {IDB_SOUND_ON, &kSoundOnBitmap},
        {IDB_SOUND_OFF, &kSoundOffBitmap},
        {IDB_PEERS_HIDDEN, &kPeersHiddenBitmap},
        {IDB_PEERS_SHOWN, &kPeersShownBitmap},
        {IDB_ABOUT, &kAboutBitmap},
        {IDB_ACTIVITY_WARNING, &kActivityWarningBitmap},
        {IDB_ACTIVITY_ANTENNA, &kActivityAntennaBitmap},
        {IDB_STAR_LARGE, &kStar18Bitmap},
        {IDB_STAR_SMALL, &kStar10Bitmap},
        {IDB_STAR_MEDIUM, &kStar14Bitmap},
        {IDB_GPS_OFF, &kGpsOffBitmap},
        {IDB_GPS_ON, &kGpsOnBitmap},
    };
    // The type matters as much as the id: 150 is the slider track here and the Logs page among the
    // dialogs.
    for (const auto& [id, bytes] : bitmaps)
        RegisterResource(ResourceType::Bitmap, id, *bytes);
}
