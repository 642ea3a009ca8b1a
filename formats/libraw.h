// LibRaw, bound at run time by name: the viewer starts and works without it.
//
// NactiLibRaw() runs once at start-up, before any other thread exists, and UvolniLibRaw() once
// at the end; in between the entry points and PodporaRaw are only read (user-interface thread
// and thumbnail workers, each with its own decoder handle). Callers use LibRaw only through the
// table `LibRaw` and only while `PodporaRaw` is set.
//
// The declarations below follow LibRaw's public C interface; only what this program touches is
// declared, the rest stays opaque.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct libraw_data_t;  // decoder handle (opaque)
struct libraw_decoder_info_t;
struct libraw_iparams_t;
struct libraw_lensinfo_t;
struct libraw_imgother_t;

enum LibRaw_image_formats : int { LIBRAW_IMAGE_JPEG = 1, LIBRAW_IMAGE_BITMAP = 2 };

// The record handed out by libraw_dcraw_make_mem_image and libraw_dcraw_make_mem_thumb,
// released with libraw_dcraw_clear_mem. For a JPEG, `data` holds a complete JPEG file of
// `data_size` bytes; for a bitmap, height x width pixels of `colors` interleaved samples of
// `bits` bits.
struct libraw_processed_image_t {
  LibRaw_image_formats type;
  unsigned short height;
  unsigned short width;
  unsigned short colors;
  unsigned short bits;
  unsigned int data_size;
  unsigned char data[1];
};

// Every entry point, in the order of look-up: X(name, result, parameters).
#define KELVORA_LIBRAW_VSTUPY(X)                                                         \
  X(libraw_version, const char*, (void))                                                 \
  X(libraw_versionNumber, int, (void))                                                   \
  X(libraw_init, libraw_data_t*, (unsigned int flags))                                   \
  X(libraw_open_file, int, (libraw_data_t*, const char*))                                \
  X(libraw_open_file_ex, int, (libraw_data_t*, const char*, int64_t max_buff_sz))        \
  X(libraw_open_buffer, int, (libraw_data_t*, const void* buffer, size_t size))          \
  X(libraw_unpack, int, (libraw_data_t*))                                                \
  X(libraw_unpack_thumb, int, (libraw_data_t*))                                          \
  X(libraw_recycle_datastream, void, (libraw_data_t*))                                   \
  X(libraw_recycle, void, (libraw_data_t*))                                              \
  X(libraw_close, void, (libraw_data_t*))                                                \
  X(libraw_subtract_black, void, (libraw_data_t*))                                       \
  X(libraw_raw2image, int, (libraw_data_t*))                                             \
  X(libraw_free_image, void, (libraw_data_t*))                                           \
  X(libraw_cameraList, const char**, (void))                                             \
  X(libraw_cameraCount, int, (void))                                                     \
  X(libraw_unpack_function_name, const char*, (libraw_data_t*))                          \
  X(libraw_get_decoder_info, int, (libraw_data_t*, libraw_decoder_info_t*))              \
  X(libraw_COLOR, int, (libraw_data_t*, int row, int col))                               \
  X(libraw_capabilities, unsigned int, (void))                                           \
  X(libraw_adjust_sizes_info_only, int, (libraw_data_t*))                                \
  X(libraw_dcraw_ppm_tiff_writer, int, (libraw_data_t*, const char* filename))           \
  X(libraw_dcraw_thumb_writer, int, (libraw_data_t*, const char* filename))              \
  X(libraw_dcraw_process, int, (libraw_data_t*))                                         \
  X(libraw_dcraw_make_mem_image, libraw_processed_image_t*, (libraw_data_t*, int* errc)) \
  X(libraw_dcraw_make_mem_thumb, libraw_processed_image_t*, (libraw_data_t*, int* errc)) \
  X(libraw_dcraw_clear_mem, void, (libraw_processed_image_t*))                           \
  X(libraw_set_demosaic, void, (libraw_data_t*, int value))                              \
  X(libraw_set_output_color, void, (libraw_data_t*, int value))                          \
  X(libraw_set_user_mul, void, (libraw_data_t*, int index, float value))                 \
  X(libraw_set_output_bps, void, (libraw_data_t*, int value))                            \
  X(libraw_set_gamma, void, (libraw_data_t*, int index, float value))                    \
  X(libraw_set_no_auto_bright, void, (libraw_data_t*, int value))                        \
  X(libraw_set_bright, void, (libraw_data_t*, float value))                              \
  X(libraw_set_highlight, void, (libraw_data_t*, int value))                             \
  X(libraw_set_fbdd_noiserd, void, (libraw_data_t*, int value))                          \
  X(libraw_get_raw_height, int, (libraw_data_t*))                                        \
  X(libraw_get_raw_width, int, (libraw_data_t*))                                         \
  X(libraw_get_iheight, int, (libraw_data_t*))                                           \
  X(libraw_get_iwidth, int, (libraw_data_t*))                                            \
  X(libraw_get_cam_mul, float, (libraw_data_t*, int index))                              \
  X(libraw_get_pre_mul, float, (libraw_data_t*, int index))                              \
  X(libraw_get_rgb_cam, float, (libraw_data_t*, int index1, int index2))                 \
  X(libraw_get_color_maximum, int, (libraw_data_t*))                                     \
  X(libraw_get_iparams, libraw_iparams_t*, (libraw_data_t*))                             \
  X(libraw_get_lensinfo, libraw_lensinfo_t*, (libraw_data_t*))                           \
  X(libraw_get_imgother, libraw_imgother_t*, (libraw_data_t*))

// LibRaw's progress callback: called by the decoder between the steps of its work with the
// stage (a LibRaw_progress bit), the step of the stage and the steps expected; 0 lets the work
// go on.
using TLibRawPrubeh = int (*)(void* data, int stage, int iteration, int expected);

// One pointer per entry point, named after the function; null until looked up. Tests fill a
// table of their own and install it with PouzijLibRawFunkce.
struct TLibRawFunkce {
#define KELVORA_LIBRAW_CLEN(jmeno, vysledek, parametry) vysledek(*jmeno) parametry = nullptr;
  KELVORA_LIBRAW_VSTUPY(KELVORA_LIBRAW_CLEN)
#undef KELVORA_LIBRAW_CLEN
  // Looked up after the others and used when present (a library without it still decodes).
  void (*libraw_set_progress_handler)(libraw_data_t*, TLibRawPrubeh, void* data) = nullptr;
};

// The entry points in force, and whether RAW decoding is available: set only when every entry
// point that this program calls was found (see VolaneVstupyNalezeny).
extern TLibRawFunkce LibRaw;
extern bool PodporaRaw;

// Library names in the order they are tried: "libraw_r.so", "libraw.so", then for N from 99
// down to 1 "libraw_r.so.N" and "libraw.so.N" (the thread-safe build first).
std::vector<std::string> JmenaKnihovnyLibRaw();

// Module start: loads the first library of `jmena` that loads, looks up every entry point and
// sets PodporaRaw. Returns PodporaRaw. Without arguments the names above are tried.
bool NactiLibRaw(const std::vector<std::string>& jmena = JmenaKnihovnyLibRaw());
// Module end: clears the entry points, clears PodporaRaw and unloads the library.
void UvolniLibRaw();
// Installs a table in place of a loaded library (tests); PodporaRaw follows the table.
void PouzijLibRawFunkce(const TLibRawFunkce& funkce);

// True when every entry point that the RAW loader, the thumbnail workers and the about box call
// is present: init, open_buffer, unpack, unpack_thumb, dcraw_process, dcraw_make_mem_image,
// dcraw_make_mem_thumb, dcraw_clear_mem, set_output_bps, set_no_auto_bright, set_output_color,
// free_image, close, version and versionNumber.
bool VolaneVstupyNalezeny(const TLibRawFunkce& f);

// The name of the loaded library ("" when none, or when a test table is in force).
const std::string& NactenaKnihovnaLibRaw();
// LibRaw's version text and number; "" and 0 without LibRaw.
std::string VerzeLibRaw();
int CisloVerzeLibRaw();

// Owners of a decoder handle and of a processed-image record, released through `LibRaw`.
struct TLibRawZavri {
  void operator()(libraw_data_t* h) const;  // libraw_free_image, then libraw_close
};
using TLibRawDekoder = std::unique_ptr<libraw_data_t, TLibRawZavri>;
struct TLibRawUvolniObraz {
  void operator()(libraw_processed_image_t* o) const;  // libraw_dcraw_clear_mem
};
using TLibRawObraz = std::unique_ptr<libraw_processed_image_t, TLibRawUvolniObraz>;
