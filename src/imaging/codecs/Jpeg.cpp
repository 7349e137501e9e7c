#include "imaging/codecs/Jpeg.h"

#include "framework/core/File.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "imaging/codecs/Decoder.h"

#include <cstdio>
#include <jpeglib.h>

namespace
{
constexpr int kQuality = 90;
constexpr int kCmykComponents = 4;

enum DensityUnit
{
    DotsPerInch = 1,
    DotsPerCentimetre = 2
};

// The library is built with unwind tables, so its errors can leave it as exceptions.
jpeg_error_mgr* SetUpErrors(jpeg_error_mgr& errors)
{
    jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr) { throw CArchiveException(); };
    errors.output_message = [](j_common_ptr) {};
    return &errors;
}

// Each scan of a progressive picture costs a walk over all of it.
void RefuseEndlessScans(j_common_ptr common)
{
    constexpr int kMostScans = 200;
    if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > kMostScans)
        throw CArchiveException();
}

class CJpegDecoder
{
public:
    CJpegDecoder()
    {
        m_jpeg.err = SetUpErrors(m_errors);
        jpeg_create_decompress(&m_jpeg);
        m_jpeg.progress = &m_monitor;
    }
    CJpegDecoder(const CJpegDecoder&) = delete;
    CJpegDecoder& operator=(const CJpegDecoder&) = delete;
    ~CJpegDecoder() { jpeg_destroy_decompress(&m_jpeg); }

    CSize ReadHeader(ByteSpan bytes)
    {
        jpeg_mem_src(&m_jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&m_jpeg, TRUE);
        return CSize(m_jpeg.image_width, m_jpeg.image_height);
    }

    CDecodedPicture Decode(CImgMemStream& stream, CSize requestedSize)
    {
        constexpr std::array<uint8_t, 3> kStart = {0xFF, 0xD8, 0xFF};
        if (!stream.Compare(kStart))
            return {};
        const ByteSpan bytes = stream.GetReader().PeekRest();
        const CSize size = ReadHeader(bytes);
        const bool isGrey = m_jpeg.num_components == 1;
        CDib::CheckPlausible(size, isGrey ? 8 : 24, bytes.size());
        m_jpeg.dct_method = JDCT_IFAST;
        m_jpeg.do_fancy_upsampling = FALSE;
        m_jpeg.scale_denom = ChooseReduction(size, requestedSize);
        if (!isGrey && m_jpeg.num_components != kCmykComponents)
            m_jpeg.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&m_jpeg);

        CDib dib(CSize(m_jpeg.output_width, m_jpeg.output_height), isGrey ? 8 : 24);
        if (isGrey)
            dib.SetGreyPalette(256);
        dib.GetHeader().biXPelsPerMeter = ToPelsPerMetre(m_jpeg.X_density);
        dib.GetHeader().biYPelsPerMeter = ToPelsPerMetre(m_jpeg.Y_density);
        CDecodeProgress progress(&stream, dib.GetHeight());
        for (int y = 0; y < dib.GetHeight(); progress.Reach(++y))
        {
            if (m_jpeg.output_components == kCmykComponents)
                ReadCmykRow(dib, y);
            else
                ReadRow(dib.GetRow(y).data());
        }
        FinishReading();
        return dib.Detach();
    }

private:
    static int ChooseReduction(CSize size, CSize requested)
    {
        if (requested.cx <= 0 || requested.cy <= 0)
            return 1;
        const int spare = std::min(size.cx / requested.cx, size.cy / requested.cy);
        return spare >= 8 ? 8 : spare >= 4 ? 4 : spare >= 2 ? 2 : 1;
    }

    int ToPelsPerMetre(int density) const
    {
        if (m_jpeg.density_unit == DotsPerInch)
            return static_cast<int>(density * kInchesPerMetre);
        return m_jpeg.density_unit == DotsPerCentimetre ? density * kCentimetresPerMetre : 0;
    }

    void ReadRow(uint8_t* row) { jpeg_read_scanlines(&m_jpeg, &row, 1); }

    // Reads on to the end of the picture's data once every row has come. Damage past the last row leaves the rows
    // as they are, so it costs the picture nothing.
    void FinishReading()
    {
        try
        {
            jpeg_finish_decompress(&m_jpeg);
        }
        catch (const CArchiveException&)
        {
        }
    }

    // The inks are stored inverted: 255 is none.
    void ReadCmykRow(CDib& dib, int y)
    {
        ByteVector inks(static_cast<size_t>(dib.GetWidth()) * kCmykComponents);
        ReadRow(inks.data());
        for (int x = 0; x < dib.GetWidth(); ++x)
        {
            const uint8_t* ink = &inks[x * kCmykComponents];
            dib.SetColour(x, y, MakeQuad(ink[0] * ink[3] / 255, ink[1] * ink[3] / 255, ink[2] * ink[3] / 255));
        }
    }

    jpeg_decompress_struct m_jpeg{};
    jpeg_error_mgr m_errors{};
    jpeg_progress_mgr m_monitor{RefuseEndlessScans};
};

// Hands the library's output to a stream, a buffer at a time.
struct JpegFileDestination : jpeg_destination_mgr
{
    explicit JpegFileDestination(CStream& target) : jpeg_destination_mgr{}, stream(target)
    {
        init_destination = [](j_compress_ptr jpeg) { Flush(jpeg, 0); };
        term_destination = [](j_compress_ptr jpeg) { Flush(jpeg, kBufferSize - jpeg->dest->free_in_buffer); };
        empty_output_buffer = [](j_compress_ptr jpeg) -> boolean {
            Flush(jpeg, kBufferSize);
            return TRUE;
        };
    }

    static void Flush(j_compress_ptr jpeg, size_t size)
    {
        auto& self = *static_cast<JpegFileDestination*>(jpeg->dest);
        self.stream.Write(self.buffer, size);
        self.next_output_byte = self.buffer;
        self.free_in_buffer = kBufferSize;
    }

    static constexpr size_t kBufferSize = 4096;
    CStream& stream;
    JOCTET buffer[kBufferSize];
};

bool HasGreyRamp(const CDib& dib)
{
    const auto isOwnGrey = [i = 0](RGBQUAD colour) mutable { return ToColorRef(colour) == RGB(1, 1, 1) * i++; };
    return dib.GetBitCount() == 8 && dib.GetPalette().size() == 256 && std::ranges::all_of(dib.GetPalette(), isOwnGrey);
}

void WriteDibJpeg(CStream& stream, const CDib& dib)
{
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = SetUpErrors(errors);
    jpeg_create_compress(&jpeg);
    const CScopeGuard destroy = [&] { jpeg_destroy_compress(&jpeg); };
    JpegFileDestination destination(stream);
    jpeg.dest = &destination;

    const bool isGrey = HasGreyRamp(dib);
    jpeg.image_width = dib.GetWidth();
    jpeg.image_height = dib.GetHeight();
    jpeg.input_components = isGrey ? 1 : sizeof(RGBQUAD);
    jpeg.in_color_space = isGrey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, kQuality, TRUE);
    if (const BITMAPINFOHEADER& header = dib.GetHeader(); header.biXPelsPerMeter > 0 && header.biYPelsPerMeter > 0)
    {
        jpeg.density_unit = DotsPerCentimetre;
        jpeg.X_density = SaturateTo<UINT16>(header.biXPelsPerMeter / kCentimetresPerMetre);
        jpeg.Y_density = SaturateTo<UINT16>(header.biYPelsPerMeter / kCentimetresPerMetre);
    }

    jpeg_start_compress(&jpeg, TRUE);
    std::vector<RGBQUAD> colours(isGrey ? 0 : dib.GetWidth());
    for (int y = 0; y < dib.GetHeight(); ++y)
    {
        for (int x = 0; x < CountOf(colours); ++x)
            colours[x] = dib.GetColour(x, y);
        JSAMPROW row = isGrey ? dib.GetRow(y).data() : reinterpret_cast<JSAMPROW>(colours.data());
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
}
} // namespace

CDecodedPicture LoadJpegDib(CImgMemStream& stream, CSize requestedSize)
{
    return TryDecode([&] { return CJpegDecoder().Decode(stream, requestedSize); });
}

CSize GetJpegSize(ByteSpan bytes)
{
    return TryDecode([&] { return CJpegDecoder().ReadHeader(bytes); });
}

bool SaveDibAsJpeg(const CString& path, HGLOBAL picture, Placement placement)
{
    const CDib dib(picture);
    return dib && TryDecode([&] {
               CReplacementFile file(path, placement);
               WriteDibJpeg(file, dib);
               file.Commit();
               return true;
           });
}
