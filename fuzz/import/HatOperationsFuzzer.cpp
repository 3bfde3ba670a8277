// Byte-driven sequences of TUVIKHat operations (appends with and without the
// rebuild check, resizes, assignments, copies, moves, clears and reads),
// checked after every step against a std::vector holding the same elements.
// Elements are strings long enough to live on the heap, so a lost or doubly
// freed block shows under the sanitizers.
#include <tqtools3d/import/TUVIKHat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using TUVIKPP_3_12_0::TUVIKHat;

namespace {

using Hat = TUVIKHat<std::string>;
using Model = std::vector<std::string>;

class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool done() const { return m_Position >= m_Size; }
    std::uint32_t next() { return done() ? 0 : m_Data[m_Position++]; }
    std::uint32_t next16() { return next() | (next() << 8); }

private:
    const std::uint8_t *m_Data;
    std::size_t m_Size;
    std::size_t m_Position = 0;
};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string element(std::uint32_t key) { return std::string(key % 37, 'a' + char(key % 26)) + std::to_string(key); }

void expectSame(const Hat &hat, const Model &model)
{
    require(hat.size() == model.size());
    const std::uint32_t blockSize = hat.blockSize();
    require(blockSize >= 2 && (blockSize & (blockSize - 1)) == 0);
    require(std::uint64_t(hat.blockCount()) * blockSize >= hat.size());
    for (std::uint32_t i = 0; i < model.size(); ++i) {
        require(hat.blockIndex(i) * blockSize + hat.blockOffset(i) == i);
        require(hat[i] == model[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Bytes bytes(data, size);
    Hat hat(bytes.next16());
    Model model;
    std::uint32_t key = 0;
    while (!bytes.done()) {
        const std::uint32_t op = bytes.next();
        switch (op % 9) {
        case 0:
        case 1:
        case 2: { // a run of appends
            const std::uint32_t count = 1 + bytes.next() % 128;
            const bool check = (op & 0x10) == 0;
            for (std::uint32_t i = 0; i < count; ++i) {
                hat.append(element(key), check);
                model.push_back(element(key++));
            }
            break;
        }
        case 3: { // resize, up or down
            const std::uint32_t n = bytes.next16() % 1200;
            hat.resize(n);
            model.resize(n);
            break;
        }
        case 4: { // assignment from a sequence built here
            const std::uint32_t count = bytes.next();
            Hat other(bytes.next16());
            Model otherModel;
            for (std::uint32_t i = 0; i < count; ++i) {
                other.append(element(key), (op & 0x10) == 0);
                otherModel.push_back(element(key++));
            }
            hat = other;
            model = otherModel;
            require(hat.blockSize() == (std::uint32_t(1) << Hat::shiftFor(count)) || count == 0);
            break;
        }
        case 5:
            hat.clear();
            model.clear();
            require(hat.blockCount() == 0);
            break;
        case 6: { // copy, then assign the copy back
            const Hat copy(hat);
            expectSame(copy, model);
            hat = copy;
            break;
        }
        case 7: { // move out and back
            Hat moved(std::move(hat));
            expectSame(moved, model);
            hat = std::move(moved);
            break;
        }
        case 8: { // append an element of the sequence itself, then a read
            if (!model.empty()) {
                const auto i = static_cast<std::uint32_t>(bytes.next16() % model.size());
                hat.append(hat[i], true);
                model.push_back(model[i]);
                require(hat.contains(model[i]));
            }
            break;
        }
        }
        expectSame(hat, model);
    }
    return 0;
}
