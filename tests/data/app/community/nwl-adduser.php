<?php
// Keeps the fields of an account creation; "taken" is refused by name.
file_put_contents(__DIR__ . '/adduser.json', json_encode($_GET));
header('Content-Type: text/xml');
if (($_GET['name'] ?? '') === 'taken')
    echo '<?xml version="1.0"?><plist version="1.0"><dict><key>Error</key><string>Name is taken</string></dict></plist>';
else
    echo '<?xml version="1.0"?><plist version="1.0"><dict><key>Message</key><string>Worked</string><key>User Message</key><integer>5</integer></dict></plist>';
