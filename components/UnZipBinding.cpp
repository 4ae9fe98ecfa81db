// UnZipBinding.cpp - the extraction component's binding to the linked XTRCLIB. Kept apart
// from the component so that a program giving its own binding does not need the library.
#include "UnZip20.h"

UnZipBinding LinkedUnZipBinding() {
    UnZipBinding binding;
    binding.UNZIPSETRECEIVINGWINDOW = ::UNZIPSETRECEIVINGWINDOW;
    binding.COUNTFILEINZIP = ::COUNTFILEINZIP;
    binding.GETZLIST = ::GETZLIST;
    binding.GETZIPITEM = ::GETZIPITEM;
    binding.UNZIPSORTZLIST = ::UNZIPSORTZLIST;
    binding.UNZIPSETLANGUAGE = ::UNZIPSETLANGUAGE;
    binding.UNZIPSETBACKGROUNDMODE = ::UNZIPSETBACKGROUNDMODE;
    binding.GETZIPREASON = ::GETZIPREASON;
    binding.GETZIPWARNINGS = ::GETZIPWARNINGS;
    binding.GETZIPPATH = ::GETZIPPATH;
    binding.EXTRACTZIPFILES = ::EXTRACTZIPFILES;
    binding.EXTRACTZIPFILELIST = ::EXTRACTZIPFILELIST;
    binding.GETQUERYFLAG = ::GETQUERYFLAG;
    binding.TESTZIPFILES = ::TESTZIPFILES;
    binding.VIEWFILEFROMZIP = ::VIEWFILEFROMZIP;
    binding.GETZIPINFO = ::GETZIPINFO;
    binding.GETZIPENTRYFACTS = ::GETZIPENTRYFACTS;
    binding.UNZIPSETJOINTEXTS = ::UNZIPSETJOINTEXTS;
    binding.UNZIPSETCODEPAGE = ::UNZIPSETCODEPAGE;
    binding.GETZIPCODEPAGE = ::GETZIPCODEPAGE;
    return binding;
}
