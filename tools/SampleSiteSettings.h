#pragma once
// The sample folder's error sounds: the five wave files the job-site settings
// form offers, under ZULMedia of the current folder.

#include "SampleBuilder.h"

namespace sample {

// Writes five short tones (one for each sound name) into <folder>/ZULMedia.
void buildSampleSiteSettings(const Layout& layout);

} // namespace sample
