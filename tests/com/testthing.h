/*
 * Identifiers that the test server and its clients share: the class and interface IDs, the class
 * name, ProgId and type library name used to register it, and ITestThing, a dispatch interface
 * that adds value().
 */
#pragma once
// The class the test server library serves.
#include "platform/com/com.h"

namespace comtest {

// {6F1D2C3B-8A4E-4B7F-9C21-3D5E7A9B0C14}
inline const com::CLSID CLSID_TestThing = {0x6F1D2C3B,
                                           0x8A4E,
                                           0x4B7F,
                                           {0x9C, 0x21, 0x3D, 0x5E, 0x7A, 0x9B, 0x0C, 0x14}};
// {0B2E4D6F-1A3C-4E5F-8071-92A3B4C5D6E7}
inline const com::IID IID_ITestThing = {0x0B2E4D6F, 0x1A3C, 0x4E5F, {0x80, 0x71, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7}};

inline constexpr const char* kClassName = "TestThing";
inline constexpr const char* kProgId = "CorvaneTest.TestThing";
inline constexpr const char* kTypeLib = "TestThings";

class ITestThing : public com::IDispatch {
public:
    virtual int32_t value() = 0;
};

}  // namespace comtest
