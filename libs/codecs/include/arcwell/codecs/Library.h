// A shared library opened on first use by its versioned soname, and its functions looked up
// by name, so that a process that never decodes bzip2 or decrypts AES never maps libbz2 or
// libcrypto. Each binding (Bzip2.h, Crypto.h, ...) declares its function table with the real
// library's header, so a signature that changes there fails to compile here.
#ifndef ARCWELL_CODECS_LIBRARY_H
#define ARCWELL_CODECS_LIBRARY_H

namespace arcwell::codecs {

// The environment variable that names sonames, separated by ':', to treat as absent: how
// tests reach the path of a library that is not installed. It only takes libraries away.
inline constexpr const char* kAbsentVariable = "ARCWELL_ABSENT_LIBRARIES";

// One library being bound: opened by the constructor, its functions found by Bind.
class Library {
public:
    // Opens soname (RTLD_NOW, RTLD_LOCAL); nothing is opened when it is listed absent.
    explicit Library(const char* soname);
    // Closes the library unless every Bind found its function (then it stays for the process).
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Sets function to the library's symbol name; a missing one fails the whole binding.
    template <class Function>
    void Bind(Function& function, const char* name) {
        function = reinterpret_cast<Function>(Symbol(name));
    }
    // True when the library opened and every Bind found its function.
    bool Bound() const { return handle_ != nullptr && complete_; }

private:
    void* Symbol(const char* name);

    void* handle_ = nullptr;
    bool complete_ = true;
};

}  // namespace arcwell::codecs

// Binds the table's member named as the library's function to that function.
#define ARCWELL_BIND(library, table, function) (library).Bind((table).function, #function)

#endif
