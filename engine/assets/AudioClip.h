#pragma once
// A sound clip: its encoded bytes (WAV or OGG) and its length. The audio backend decodes and
// caches what it needs.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"

namespace tessaly {

class AudioClip final : public Asset {
public:
    static constexpr std::string_view kKind = "clip";
    std::string_view Kind() const override { return kKind; }

    static std::shared_ptr<AudioClip> FromBytes(const std::string& name, std::vector<uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    // Seconds; 0 when the header could not be read.
    float Length() const { return m_Length; }

    void* BackendData() const { return m_BackendData.get(); }
    void SetBackendData(std::shared_ptr<void> data) const { m_BackendData = std::move(data); }

private:
    std::vector<uint8_t> m_Bytes;
    float m_Length = 0;
    mutable std::shared_ptr<void> m_BackendData;
};

}  // namespace tessaly
