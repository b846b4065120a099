<?php
// Keeps each account request's query; answers with a "Reply" text.
$keep = dirname(__DIR__, 2) . '/requests.txt';
file_put_contents($keep, $_SERVER['QUERY_STRING'] . "\n", FILE_APPEND);
if (file_exists(dirname(__DIR__, 2) . '/slow')) usleep(500000);
header('Content-Type: text/xml');
$email = htmlspecialchars($_GET['email'] ?? '');
echo "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Reply</key><string>Mail sent to $email</string></dict></plist>";
