/*
 * Holds the tables that turn setting words into colours, strengths and sample texts, and the
 * host's keys into the renderer's.
 */
#include "plugin/settings/vocabulary.h"

namespace pvw::vocab {

const ColourTable kColours = {
    {kBlack, 0x010101},
    {kCyan, 0x00FEFE},
    {kMagenta, 0xFE00FE},
};

const DensityTable kDensities = {
    {kVeryLight, 20}, {kLight, 40}, {kMiddle, 60}, {kDark, 80}, {kVeryDark, 100},
};

// kUserDefined has no row, so looking it up finds no sample.
const SampleTextTable kSampleTexts = {
    {kLoginName, kSampleUserName},
    {kPrintJobName, kSampleJobName},
    {kPrintJobTime, kSampleJobTime},
    {kLoginNameAndPrintJobName, kSampleUserAndJob},
    {kLoginNameAndPrintJobTime, kSampleUserAndTime},
    {kPrintJobNameAndPrintJobTime, kSampleJobAndTime},
    {kLoginNameAndPrintJobNameAndPrintJobTime, kSampleUserJobAndTime},
};

// kHostAngle must stay out: TranslateHostProperties converts the angle only when this lookup
// misses.
const KeyTable kHostKeys = {
    {kHostText, kText},           {kHostSize, kSize},
    {kHostPosition, kPosition},   {kHostRepeat, kRepeat},
    {kHostLineSpace, kLineSpace}, {kHostPatternEffects, kPatternEffects},
    {kHostTextType, kTextType},
};

} // namespace pvw::vocab
