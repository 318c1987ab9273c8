/*
 * Makes short-lived test certificates with OpenSSL and hands them to Qt as PEM, then serves them
 * from a local TLS server. Roots and leaves share one routine, issue(), which fills in the
 * certificate, adds the extensions for its role and signs it last. An issuer given as Qt objects
 * goes back through PEM to become OpenSSL objects for the signing. A failed extension, signature
 * or listen throws, so a test cannot go on with a half-made certificate or server.
 */
#include "test_certificates.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace test_tls {
namespace {

QByteArray pem_of(X509* certificate) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data pointer belongs to the BIO, so the bytes are copied before the BIO is freed.
    QByteArray out(data, static_cast<qsizetype>(size));
    BIO_free(bio);
    return out;
}

QByteArray pem_of(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher and no passphrase are given, so the key is written unencrypted and QSslKey can
    // read it without one.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, static_cast<qsizetype>(size));
    BIO_free(bio);
    return out;
}

void add_extension(X509* certificate, X509* issuer, int nid, const QByteArray& value) {
    X509V3_CTX context;
    // The context gives the extension code both certificates; a value such as "hash" is worked out
    // from the subject's public key, which must be set by then.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData());
    if (!extension)
        throw std::runtime_error("bad certificate extension");
    X509_add_ext(certificate, extension, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

Issued issue(const QString& common_name, const QStringList& names, qint64 from, qint64 until, bool root,
             const Issued* issuer) {
    // Serial numbers rise within the process, starting at 1001, so no two certificates of one
    // issuer share a number.
    static long serial = 1000;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), ++serial);
    // Both times are offsets in seconds from now, and negative ones lie in the past: -3600 is an
    // hour ago.
    X509_gmtime_adj(X509_getm_notBefore(certificate), from);
    X509_gmtime_adj(X509_getm_notAfter(certificate), until);
    X509_set_pubkey(certificate, key);
    X509_NAME* subject = X509_get_subject_name(certificate);
    const QByteArray cn = common_name.toUtf8();
    X509_NAME_add_entry_by_txt(
        subject, "O", MBSTRING_UTF8,
        reinterpret_cast<const unsigned char*>(root ? "Vade Test Roots" : "Vade Test Sites"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);

    // Without an issuer the certificate signs itself with its own key.
    X509* signer = certificate;
    EVP_PKEY* signer_key = key;
    X509* issuer_x509 = nullptr;
    EVP_PKEY* issuer_key = nullptr;
    if (issuer) {
        const QByteArray issuer_pem = issuer->certificate.toPem();
        BIO* bio = BIO_new_mem_buf(issuer_pem.constData(), static_cast<int>(issuer_pem.size()));
        issuer_x509 = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        const QByteArray key_pem = issuer->key.toPem();
        bio = BIO_new_mem_buf(key_pem.constData(), static_cast<int>(key_pem.size()));
        issuer_key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        signer = issuer_x509;
        signer_key = issuer_key;
    }
    // Clients find the issuer by name, so this must equal the signer's subject.
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));
    if (root) {
        add_extension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        add_extension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        add_extension(certificate, signer, NID_basic_constraints, "CA:FALSE");
        add_extension(certificate, signer, NID_ext_key_usage, "serverAuth");
        // Two names a.example and b.example become "DNS:a.example,DNS:b.example".
        QByteArray alt;
        for (const QString& name : names)
            alt += (alt.isEmpty() ? "DNS:" : ",DNS:") + name.toUtf8();
        add_extension(certificate, signer, NID_subject_alt_name, alt);
    }
    add_extension(certificate, certificate, NID_subject_key_identifier, "hash");
    // Signing comes after every field and extension, because the signature covers them all; a
    // result of 0 means failure.
    if (!X509_sign(certificate, signer_key, EVP_sha256()))
        throw std::runtime_error("cannot sign the test certificate");

    Issued out{QSslCertificate(pem_of(certificate)), QSslKey(pem_of(key), QSsl::Ec)};
    X509_free(certificate);
    EVP_PKEY_free(key);
    // Both issuer pointers are null for a self-signed certificate, which these calls accept.
    X509_free(issuer_x509);
    EVP_PKEY_free(issuer_key);
    return out;
}

} // namespace

Issued make_root(const QString& name) {
    // Valid from an hour ago, which allows for clocks slightly behind, for 3650 days from now.
    return issue(name, {}, -3600, 3650LL * 24 * 3600, true, nullptr);
}

Issued make_leaf(const QStringList& names, qint64 from_seconds, qint64 until_seconds, const Issued* issuer) {
    // The list must not be empty, as its first name is read here.
    return issue(names.front(), names, from_seconds, until_seconds, false, issuer);
}

Server::Server(const Issued& leaf, const QList<QSslCertificate>& chain) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // The leaf has to come first, followed by the certificates that lead to its root.
    config.setLocalCertificateChain(QList<QSslCertificate>{leaf.certificate} + chain);
    config.setPrivateKey(leaf.key);
    // On the server's side this means that clients are not asked for a certificate.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(config);
    if (!server_.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the test TLS server cannot listen");
}

} // namespace test_tls
