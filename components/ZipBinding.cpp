// ZipBinding.cpp - the compression component's binding to the linked CMPRLIB. Kept apart
// from the component so that a program giving its own binding does not need the library.
#include "Zip20.h"

ZipBinding LinkedZipBinding() {
    ZipBinding binding;
    binding.ADDFILETOZIP = ::ADDFILETOZIP;
    binding.ADDFILESTOZIP = ::ADDFILESTOZIP;
    binding.ZIPDELETEFILES = ::ZIPDELETEFILES;
    binding.ZIPREPARE = ::ZIPREPARE;
    binding.ZIPSETLANGUAGE = ::ZIPSETLANGUAGE;
    binding.ZIPSETMODE = ::ZIPSETMODE;
    binding.ZIPSETENCRYPTION = ::ZIPSETENCRYPTION;
    binding.ZIPSETCOMMENT = ::ZIPSETCOMMENT;
    binding.ZIPSPLITARCHIVE = ::ZIPSPLITARCHIVE;
    binding.ZIPJOINARCHIVE = ::ZIPJOINARCHIVE;
    return binding;
}

// Process-wide, so they go to the linked library whatever binding a component holds.
bool TZip20::StopRunning() { return ZIPSTOP(1) != 0; }

void TZip20::ClearStop() { ZIPSTOP(0); }
