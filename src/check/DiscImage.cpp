// The disc image through libisofs, in its distribution form: Rock Ridge and Joliet,
// everything owned by root and stamped with the time of writing; folders and files
// readable by all, nothing writable, and every file that is executable here
// executable by all. The image goes to a temporary file beside the output first, so that a
// failed write never leaves half an image under the name asked for.
#include "check/DiscImage.h"

#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "config/Utf8.h"

namespace tovrin::check {
namespace {

constexpr int kSector = 2048;
// libisofs's writing profile for discs handed out.
constexpr int kDistribution = 2;

std::string Why(const char* what, int code) { return std::string(what) + ": " + iso_error_to_msg(code); }

// The absolute, link-free form of a path that exists.
std::string RealPath(const std::string& path) {
    std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    return real ? std::string(real.get()) : path;
}

// A path that need not exist yet, absolute and link-free in its folder part.
std::string AbsoluteTarget(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string real = RealPath(folder);
    return real == "/" ? "/" + name : real + "/" + name;
}

// libisofs is set up once per process and given back when the image is done.
class Library {
public:
    Library() : ok_(iso_init() >= 0) {
        if (!ok_) return;
        // Only what stops the writing reaches standard error; names are UTF-8.
        char queue[] = "NEVER", print[] = "SORRY", prefix[] = "tovrin-check: libisofs: ";
        iso_set_msgs_severities(queue, print, prefix);
        char charset[] = "UTF-8";
        iso_set_local_charset(charset, 0);
    }
    ~Library() {
        if (ok_) iso_finish();
    }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// Read-only for all; executable for all where executable for anyone.
void SetModes(IsoDir* folder) {
    IsoDirIter* children = nullptr;
    if (iso_dir_get_children(folder, &children) < 0) return;
    IsoNode* node = nullptr;
    while (iso_dir_iter_next(children, &node) == 1) {
        const mode_t mode = iso_node_get_permissions(node);
        const bool isFolder = iso_node_get_type(node) == LIBISO_DIR;
        iso_node_set_permissions(node, 0444 | (isFolder || (mode & 0111) ? 0111 : 0));
        if (isFolder) SetModes(reinterpret_cast<IsoDir*>(node));
    }
    iso_dir_iter_free(children);
}

// Lays the image out and writes it to out; name is the output as asked for.
std::string WriteImage(IsoImage* image, std::ofstream& out, const std::string& name) {
    IsoWriteOpts* options = nullptr;
    if (int code = iso_write_opts_new(&options, kDistribution); code < 0) return Why("image options", code);
    std::unique_ptr<IsoWriteOpts, decltype(&iso_write_opts_free)> ownOptions(options, &iso_write_opts_free);
    iso_write_opts_set_iso_level(options, 3);  // files over 4 GiB in several extents
    iso_write_opts_set_rockridge(options, 1);
    iso_write_opts_set_joliet(options, 1);
    iso_write_opts_set_joliet_longer_paths(options, 1);
    iso_write_opts_set_relaxed_vol_atts(options, 1);       // the label as written, not upper-cased
    iso_write_opts_set_replace_mode(options, 1, 0, 1, 1);  // folders, files (SetModes), owner, group

    burn_source* source = nullptr;
    if (int code = iso_image_create_burn_source(image, options, &source); code < 0)
        return Why("cannot lay out the image", code);
    unsigned char sector[kSector];
    int n = 0;
    while ((n = source->read_xt(source, sector, kSector)) == kSector && out)
        out.write(reinterpret_cast<const char*>(sector), kSector);
    if (!out && n == kSector) source->cancel(source);  // stopped by a write error: end the writer's thread
    source->free_data(source);
    std::free(source);
    out.close();
    if (!out) return "cannot write " + name;
    if (n != 0) return "the image could not be made (a file of the disc could not be read)";
    return {};
}

}  // namespace

std::string WriteDiscImage(const std::string& folder, const std::string& outPath, const std::string& volumeLabel) {
    Library library;
    if (!library.ok()) return "libisofs cannot start";
    IsoImage* image = nullptr;
    if (int code = iso_image_new(volumeLabel.c_str(), &image); code < 0) return Why("cannot start an image", code);
    std::unique_ptr<IsoImage, decltype(&iso_image_unref)> ownImage(image, &iso_image_unref);
    iso_image_set_application_id(image, "TOVRIN-CHECK");

    // The image never holds itself: an output inside the disc folder is left out.
    const std::string part = outPath + ".part";
    for (const std::string& own : {AbsoluteTarget(outPath), AbsoluteTarget(part)})
        iso_tree_add_exclude(image, own.c_str());
    const std::string root = RealPath(folder);
    std::string why;
    if (int code = iso_tree_add_dir_rec(image, iso_image_get_root(image), root.c_str()); code < 0)
        why = Why("cannot read the disc folder", code);
    else {
        SetModes(iso_image_get_root(image));
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        why = out ? WriteImage(image, out, outPath) : "cannot write " + outPath + ": " + std::strerror(errno);
    }
    if (why.empty() && std::rename(part.c_str(), outPath.c_str()) != 0) why = "cannot write " + outPath;
    if (!why.empty()) std::remove(part.c_str());
    return why;
}

}  // namespace tovrin::check
