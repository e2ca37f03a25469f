#pragma once
// Holds this thread to the permissions of files and folders as any account is held to them,
// root too: root reads and writes everything through the capabilities that pass over
// permissions, which leave this thread's effective set while the guard lives and come back
// after. Without them a read-only folder is read-only to the test, whoever runs it.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {

class HeldToPermissions {
public:
    HeldToPermissions() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct held[2] = {saved_[0], saved_[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            held[capability / 32].effective &= ~(1u << (capability % 32));
        dropped_ = ::syscall(SYS_capset, &header_, held) == 0;
    }
    ~HeldToPermissions() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    HeldToPermissions(const HeldToPermissions&) = delete;
    HeldToPermissions& operator=(const HeldToPermissions&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
};

}  // namespace test
