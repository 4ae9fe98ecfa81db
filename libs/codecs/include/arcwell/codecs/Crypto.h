// What WinZip AES takes of OpenSSL's libcrypto (PBKDF2-HMAC-SHA1, AES blocks, HMAC), loaded
// on first use.
#ifndef ARCWELL_CODECS_CRYPTO_H
#define ARCWELL_CODECS_CRYPTO_H

#include <openssl/evp.h>
#include <openssl/params.h>

namespace arcwell::codecs {

struct Crypto {
    decltype(&::PKCS5_PBKDF2_HMAC_SHA1) PKCS5_PBKDF2_HMAC_SHA1;
    decltype(&::EVP_aes_128_ecb) EVP_aes_128_ecb;
    decltype(&::EVP_aes_192_ecb) EVP_aes_192_ecb;
    decltype(&::EVP_aes_256_ecb) EVP_aes_256_ecb;
    decltype(&::EVP_CIPHER_CTX_new) EVP_CIPHER_CTX_new;
    decltype(&::EVP_CIPHER_CTX_free) EVP_CIPHER_CTX_free;
    decltype(&::EVP_CIPHER_CTX_set_padding) EVP_CIPHER_CTX_set_padding;
    decltype(&::EVP_EncryptInit_ex) EVP_EncryptInit_ex;
    decltype(&::EVP_EncryptUpdate) EVP_EncryptUpdate;
    decltype(&::EVP_MAC_fetch) EVP_MAC_fetch;
    decltype(&::EVP_MAC_free) EVP_MAC_free;
    decltype(&::EVP_MAC_CTX_new) EVP_MAC_CTX_new;
    decltype(&::EVP_MAC_CTX_free) EVP_MAC_CTX_free;
    decltype(&::EVP_MAC_init) EVP_MAC_init;
    decltype(&::EVP_MAC_update) EVP_MAC_update;
    decltype(&::EVP_MAC_final) EVP_MAC_final;
    decltype(&::OSSL_PARAM_construct_utf8_string) OSSL_PARAM_construct_utf8_string;
    decltype(&::OSSL_PARAM_construct_end) OSSL_PARAM_construct_end;
};

// The functions of libcrypto.so.3, bound once (thread-safe); null when it cannot be loaded.
const Crypto* LoadCrypto();

}  // namespace arcwell::codecs

#endif
