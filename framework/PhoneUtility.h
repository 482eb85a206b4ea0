#pragma once
// The phone-side utility class: vibration and sharing a picture. On a phone it is the maker's
// native class; the desktop build puts a stand-in there, and tests a fake.

#include <filesystem>
#include <functional>
#include <string>

namespace tessaly {

class PhoneUtility {
public:
    virtual ~PhoneUtility() = default;
    // Vibrates the device once.
    virtual void Shake() = 0;
    // Shares a picture file with a title and a text (both may be empty).
    virtual void Share(const std::string& title, const std::string& text,
                       const std::string& picturePath) = 0;
};

// Desktop stand-in: a vibration is a log line; a share logs the picture and opens its folder
// through the folder opener, which the platform layer fills in (by default: log only).
class DesktopPhoneUtility final : public PhoneUtility {
public:
    using FolderOpener = std::function<void(const std::filesystem::path& folder)>;
    static void SetFolderOpener(FolderOpener opener);

    void Shake() override;
    void Share(const std::string& title, const std::string& text,
               const std::string& picturePath) override;
};

}  // namespace tessaly
