#include "arcwell/codecs/Crypto.h"

#include "arcwell/codecs/Library.h"

namespace arcwell::codecs {

const Crypto* LoadCrypto() {
    static const Crypto* const loaded = []() -> const Crypto* {
        static Crypto table;
        Library library("libcrypto.so.3");
        ARCWELL_BIND(library, table, PKCS5_PBKDF2_HMAC_SHA1);
        ARCWELL_BIND(library, table, EVP_aes_128_ecb);
        ARCWELL_BIND(library, table, EVP_aes_192_ecb);
        ARCWELL_BIND(library, table, EVP_aes_256_ecb);
        ARCWELL_BIND(library, table, EVP_CIPHER_CTX_new);
        ARCWELL_BIND(library, table, EVP_CIPHER_CTX_free);
        ARCWELL_BIND(library, table, EVP_CIPHER_CTX_set_padding);
        ARCWELL_BIND(library, table, EVP_EncryptInit_ex);
        ARCWELL_BIND(library, table, EVP_EncryptUpdate);
        ARCWELL_BIND(library, table, EVP_MAC_fetch);
        ARCWELL_BIND(library, table, EVP_MAC_free);
        ARCWELL_BIND(library, table, EVP_MAC_CTX_new);
        ARCWELL_BIND(library, table, EVP_MAC_CTX_free);
        ARCWELL_BIND(library, table, EVP_MAC_init);
        ARCWELL_BIND(library, table, EVP_MAC_update);
        ARCWELL_BIND(library, table, EVP_MAC_final);
        ARCWELL_BIND(library, table, OSSL_PARAM_construct_utf8_string);
        ARCWELL_BIND(library, table, OSSL_PARAM_construct_end);
        return library.Bound() ? &table : nullptr;
    }();
    return loaded;
}

}  // namespace arcwell::codecs
