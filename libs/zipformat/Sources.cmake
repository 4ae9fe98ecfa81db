# The format core's sources, one a line, read by its build and by the fuzz build alike.
set(ZIPFORMAT_SOURCES
  src/Aes.cpp
  src/Directory.cpp
  src/DosTime.cpp
  src/EndRecords.cpp
  src/ExtraField.cpp
  src/Records.cpp
  src/Secrets.cpp
  src/Volumes.cpp
  src/ZipCrypto.cpp)
