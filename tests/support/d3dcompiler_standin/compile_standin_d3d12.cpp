// Test-only stand-in for the platform shader compiler, loaded in place of the
// real one when the GPU tests run under Wine (whose own compiler cannot build
// these shaders). It knows exactly the library's shader texts and entry
// points, compiled the way the library asks for them, and hands back the
// bytecode assembled from asm/ at build time. Every other request fails with
// no bytecode and an error blob, as a compiler's error does.
#include <d3dcompiler.h>

#include <atomic>
#include <cstring>
#include <string_view>

#include "assembled_shaders.h"
#include "gpu/render/command_shader.h"
#include "gpu/tags/tag_shader.h"

namespace {

std::atomic<long> liveBlobs{0};

// Points at static bytes; the blob only counts references.
class StaticBlob final : public ID3DBlob {
 public:
  StaticBlob(const void* bytes, SIZE_T size) : bytes_(bytes), size_(size) { ++liveBlobs; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(ID3D10Blob)) {
      AddRef();
      *object = static_cast<ID3DBlob*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  LPVOID STDMETHODCALLTYPE GetBufferPointer() override { return const_cast<void*>(bytes_); }
  SIZE_T STDMETHODCALLTYPE GetBufferSize() override { return size_; }

 private:
  ~StaticBlob() { --liveBlobs; }

  std::atomic<long> references_{1};
  const void* bytes_;
  SIZE_T size_;
};

struct KnownShader {
  std::string_view source;
  std::string_view entryPoint;
  const unsigned char* bytecode;
  SIZE_T bytecodeSize;
};

const KnownShader kKnownShaders[] = {
    {velmoor::kCommandShader, velmoor::kClearEntryPoint, kClearMainDxbc, sizeof(kClearMainDxbc)},
    {velmoor::kCommandShader, velmoor::kDrawEntryPoint, kDrawMainDxbc, sizeof(kDrawMainDxbc)},
    {velmoor::kTagShader, velmoor::kTagEntryPoint, kTagMainDxbc, sizeof(kTagMainDxbc)},
};

constexpr char kRefusal[] = "stand-in compiler: no bytecode for this source, entry point, target or flags";

const KnownShader* Find(const void* source, SIZE_T sourceSize, const char* name, const D3D_SHADER_MACRO* defines, ID3DInclude* include,
                        const char* entryPoint, const char* target, UINT flags1, UINT flags2) {
  if (source == nullptr || entryPoint == nullptr || target == nullptr) return nullptr;
  if (name != nullptr || defines != nullptr || include != nullptr) return nullptr;
  if (std::strcmp(target, "cs_5_1") != 0 || flags1 != D3DCOMPILE_OPTIMIZATION_LEVEL3 || flags2 != 0) return nullptr;
  const std::string_view text(static_cast<const char*>(source), sourceSize);
  for (const KnownShader& shader : kKnownShaders)
    if (text == shader.source && shader.entryPoint == entryPoint) return &shader;
  return nullptr;
}

}  // namespace

extern "C" HRESULT WINAPI D3DCompile(const void* source, SIZE_T sourceSize, const char* sourceName, const D3D_SHADER_MACRO* defines,
                                     ID3DInclude* include, const char* entryPoint, const char* target, UINT flags1, UINT flags2,
                                     ID3DBlob** code, ID3DBlob** errors) {
  if (code == nullptr) return E_INVALIDARG;
  *code = nullptr;
  if (errors != nullptr) *errors = nullptr;
  const KnownShader* shader = Find(source, sourceSize, sourceName, defines, include, entryPoint, target, flags1, flags2);
  if (shader == nullptr) {
    if (errors != nullptr) *errors = new StaticBlob(kRefusal, sizeof(kRefusal));
    return E_FAIL;
  }
  *code = new StaticBlob(shader->bytecode, shader->bytecodeSize);
  return S_OK;
}

// Blobs handed out and not yet released, so tests can see that every one is given back.
extern "C" long WINAPI VelmoorStandIn_LiveBlobs() { return liveBlobs.load(); }
